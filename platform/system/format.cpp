// wsprintfW: the integer and text conversions of the Win32 formatter, into at most 1024 units.
#include <algorithm>
#include <string>

#include "platform/system/strings.h"

namespace {

// Flags of one conversion, reset for each '%'. A precision of -1 means none was given. The parser
// caps width and precision at WSPRINTF_LIMIT, so neither can overflow an int.
struct Spec {
  bool left = false;
  bool zero = false;
  bool alternate = false;
  int width = 0;
  int precision = -1;
  bool narrow = false;  // "h" prefix
  bool wide = false;    // "l" prefix
};

// Each step prepends the lowest digit, and the do-while makes zero print as "0". For example, 255
// in base 16 with upper gives 'F', then 'F', so "FF".
std::u16string digits(unsigned value, unsigned base, bool upper) {
  const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::u16string out;
  do {
    out.insert(out.begin(), static_cast<char16_t>(symbols[value % base]));
    value /= base;
  } while (value);
  return out;
}

// `sign` and `prefix` go before any zero padding.
std::u16string pad(const Spec& spec, std::u16string prefix, std::u16string body) {
  int length = static_cast<int>(prefix.size() + body.size());
  // Content that already fills the width is never cut. With width 6 and prefix "-", body "42"
  // becomes "-00042" when zero is set, "   -42" without it, and "-42   " when left is set, which
  // turns the fill into spaces.
  if (length >= spec.width) return prefix + body;
  std::u16string fill(spec.width - length, spec.zero && !spec.left ? u'0' : u' ');
  if (spec.left) return prefix + body + fill;
  return spec.zero ? prefix + fill + body : fill + prefix + body;
}

std::u16string formatInteger(const Spec& spec, char type, va_list& arguments) {
  // Every integer conversion reads one int. With "h" only the low 16 bits are kept, sign-extended
  // for d and i, so %hu of 0x18000 prints 32768.
  int raw = va_arg(arguments, int);
  if (spec.narrow)
    raw = (type == 'd' || type == 'i') ? static_cast<short>(raw) : static_cast<unsigned short>(raw);
  std::u16string prefix;
  unsigned magnitude = static_cast<unsigned>(raw);
  if ((type == 'd' || type == 'i') && raw < 0) {
    prefix = u"-";
    // Negating in unsigned arithmetic gives INT_MIN's magnitude, 2147483648, without signed
    // overflow.
    magnitude = 0u - magnitude;
  }
  bool hex = type == 'x' || type == 'X';
  std::u16string body = digits(magnitude, hex ? 16 : 10, type == 'X');
  // Precision adds zeros inside the sign and prefix, before the width is applied, so %.4d of -7
  // gives "-0007".
  if (spec.precision >= 0 && static_cast<int>(body.size()) < spec.precision) {
    body.insert(0, spec.precision - body.size(), u'0');
  }
  // "#" adds 0x or 0X only to nonzero hex values, so %#x of 0 prints "0".
  if (hex && spec.alternate && magnitude != 0) prefix = type == 'X' ? u"0X" : u"0x";
  return pad(spec, prefix, body);
}

// Precision limits the number of units copied, and it also limits the "(null)" text given for a
// null pointer. Each narrow byte becomes one unit of the same value, with no decoding.
std::u16string formatText(const Spec& spec, bool narrowText, va_list& arguments) {
  std::u16string body;
  if (narrowText) {
    const char* text = va_arg(arguments, const char*);
    if (!text) text = "(null)";
    for (; *text && (spec.precision < 0 || static_cast<int>(body.size()) < spec.precision);
         ++text) {
      body += static_cast<char16_t>(static_cast<unsigned char>(*text));
    }
  } else {
    LPCWSTR text = va_arg(arguments, LPCWSTR);
    if (!text) text = u"(null)";
    for (; *text && (spec.precision < 0 || static_cast<int>(body.size()) < spec.precision); ++text)
      body += *text;
  }
  // Text is padded with spaces only, because zero and precision are cleared before padding.
  return pad(Spec{spec.left, false, false, spec.width, -1, false, false}, u"", body);
}

}  // namespace

// Works on a copy of the va_list. Parsing stops once the output reaches WSPRINTF_LIMIT units, but
// the last conversion may run past it. The excess is cut before copying, so at most WSPRINTF_LIMIT
// - 1 units plus the terminator are written. Returns the count without the terminator, or 0 for a
// null buffer.
int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list arguments) {
  if (!buffer) return 0;
  std::u16string out;
  va_list args;
  va_copy(args, arguments);
  for (LPCWSTR p = format; p && *p && out.size() < WSPRINTF_LIMIT; ++p) {
    if (*p != u'%') {
      out += *p;
      continue;
    }
    ++p;
    Spec spec;
    // Flags may come in any order and may repeat.
    for (;; ++p) {
      if (*p == u'-')
        spec.left = true;
      else if (*p == u'0')
        spec.zero = true;
      else if (*p == u'#')
        spec.alternate = true;
      else
        break;
    }
    for (; *p >= u'0' && *p <= u'9'; ++p)
      spec.width = std::min(spec.width * 10 + (*p - u'0'), WSPRINTF_LIMIT);
    if (*p == u'.') {
      // A '.' with no digits means precision 0, so "%.s" prints nothing.
      spec.precision = 0;
      for (++p; *p >= u'0' && *p <= u'9'; ++p)
        spec.precision = std::min(spec.precision * 10 + (*p - u'0'), WSPRINTF_LIMIT);
    }
    // Only one size prefix is read. "hl" leaves 'l' as the conversion character, which is printed
    // as itself.
    if (*p == u'h') {
      spec.narrow = true;
      ++p;
    } else if (*p == u'l') {
      spec.wide = true;
      ++p;
    }
    switch (*p) {
      case u'd':
      case u'i':
      case u'u':
      case u'x':
      case u'X': out += formatInteger(spec, static_cast<char>(*p), args); break;
      // %s is wide unless it has "h". %S is narrow unless it has "l".
      case u's': out += formatText(spec, spec.narrow, args); break;
      case u'S': out += formatText(spec, !spec.wide, args); break;
      case u'c':
      case u'C': {
        // The character arrives promoted to int. Narrow forms keep only its low byte.
        char16_t c = static_cast<char16_t>(va_arg(args, int));
        if (spec.narrow || (*p == u'C' && !spec.wide)) c = static_cast<unsigned char>(c);
        out += pad(Spec{spec.left, false, false, spec.width, -1, false, false}, u"",
                   std::u16string(1, c));
        break;
      }
      case 0:
        --p;  // a lone "%" at the end: the loop's step lands on the terminator
        break;
      default:
        out += *p;  // "%%" and unknown conversions give the character itself
        break;
    }
  }
  va_end(args);
  if (out.size() > WSPRINTF_LIMIT - 1) out.resize(WSPRINTF_LIMIT - 1);
  std::copy(out.begin(), out.end(), buffer);
  buffer[out.size()] = 0;
  return static_cast<int>(out.size());
}

// Takes the variable arguments and hands them to wvsprintfW.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int written = wvsprintfW(buffer, format, arguments);
  va_end(arguments);
  return written;
}
