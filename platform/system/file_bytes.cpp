// Whole-file reads for module and image loading.
#include "platform/system/file_bytes.h"

#include <filesystem>
#include <fstream>

ReadResult readWholeFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return ReadResult::Missing;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return ReadResult::Unreadable;
  if (size > limit) return ReadResult::TooLarge;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadResult::Unreadable;
  bytes.resize(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  // The file may have shrunk since its size was taken.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return ReadResult::Read;
}
