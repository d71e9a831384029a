// Which bytes of an ANSI code page begin a double-byte character. Paths and
// texts are cut by these: in GBK the byte after a lead byte may be 0x5C, a
// backslash; in code page 1252 the same byte values are letters such as é.
// No Win32 needed: the system's table is filled in system_lead_bytes.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vornik {

class LeadBytes {
 public:
  // A single-byte code page: no byte is a lead byte.
  LeadBytes() = default;

  // From lead-byte ranges as CPINFO gives them: pairs of first and last byte,
  // ended by a pair of zeros or by `size`.
  static LeadBytes FromRanges(const unsigned char* ranges, std::size_t size);

  bool IsLead(unsigned char c) const { return table_[c]; }

  // Bytes of the character at `text[i]`: 2 for a lead byte with a byte after
  // it, else 1 (a lone lead byte at the end counts as one byte).
  std::size_t CharSize(std::string_view text, std::size_t i) const {
    return IsLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  }

 private:
  std::array<bool, 256> table_{};
};

// Code page 936 (GBK), as GetCPInfo gives its lead bytes.
inline constexpr unsigned char kGbkLeadByteRanges[] = {0x81, 0xFE, 0, 0};

inline LeadBytes GbkLeadBytes() {
  return LeadBytes::FromRanges(kGbkLeadByteRanges, sizeof kGbkLeadByteRanges);
}

// At most `maxBytes` bytes of `text`, cut before a double-byte character that
// would not fit whole.
std::string_view CutWholeCharacters(std::string_view text, std::size_t maxBytes,
                                    const LeadBytes& leadBytes);

}  // namespace vornik
