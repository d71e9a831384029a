/*
 * Fills a lead-byte table from CPINFO-style range pairs, then cuts text to a byte limit without
 * splitting a double-byte character at the end.
 */
#include "common/lead_bytes.h"

namespace vornik {

LeadBytes LeadBytes::FromRanges(const unsigned char* ranges, std::size_t size) {
  LeadBytes leadBytes;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const unsigned char first = ranges[i];
    const unsigned char last = ranges[i + 1];
    if (first == 0 && last == 0) break;
    for (unsigned c = first; c <= last; ++c) leadBytes.table_[c] = true;
  }
  return leadBytes;
}

std::string_view CutWholeCharacters(std::string_view text, std::size_t maxBytes,
                                    const LeadBytes& leadBytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t width = leadBytes.CharSize(text, end);
    // With GBK bytes 61 81 40 and maxBytes 2, the pair would end at byte 3, so only the first byte
    // is kept.
    if (end + width > maxBytes) break;
    end += width;
  }
  return text.substr(0, end);
}

}  // namespace vornik
