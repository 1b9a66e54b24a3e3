// Conversions between the program's paths and the host's.
#include "platform/system/paths.h"

#include <algorithm>

#include "common/utf8.h"

std::string hostPath(LPCWSTR path) {
  if (!path) return {};
  std::string out = toUtf8(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::u16string devicePath(const std::string& hostPath) {
  std::u16string out = fromUtf8(hostPath);
  std::replace(out.begin(), out.end(), u'/', u'\\');
  return out;
}
