/*
 * Fills the help text's format and builds a version resource's string-table key, both with plain
 * string operations.
 */
#include "tray/help_text.h"

namespace vornik {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> texts) {
  std::size_t total = format.size();
  for (std::string_view text : texts) total += text.size();
  std::string out;
  // Format plus all texts is an upper bound: each %s adds its text and drops its own two bytes.
  out.reserve(total);

  const std::string_view* next = texts.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    const char following = i + 1 < format.size() ? format[i + 1] : '\0';
    // For example, "v%s %%" with {"1.2"} gives "v1.2 %"; a "%" at the very end sees '\0' as the
    // following byte and is copied as is.
    if (c == '%' && following == 's') {
      if (next != texts.end()) out += *next++;
      ++i;
    } else if (c == '%' && following == '%') {
      out += '%';
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string VersionTableKey(std::uint16_t language, std::uint16_t codePage) {
  // By hand rather than with snprintf, whose static implementation alone is
  // tens of kilobytes of the executable.
  constexpr char kHexDigits[] = "0123456789abcdef";
  const std::uint32_t both = (std::uint32_t{language} << 16) | codePage;
  std::string key(8, '0');
  // Digits go from the lowest nibble into the last position, so language 0x0804 with code page
  // 0x04b0 gives "080404b0".
  for (int i = 0; i < 8; ++i) key[7 - i] = kHexDigits[(both >> (4 * i)) & 0xF];
  return key;
}

}  // namespace vornik
