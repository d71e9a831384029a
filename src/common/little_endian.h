// Little-endian fields of the file formats the program reads (RIFF, ICO),
// from bytes the caller has already checked are there. No Win32 needed.
#pragma once

#include <cstdint>

namespace vornik {

inline std::uint16_t ReadLittle16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t ReadLittle32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace vornik
