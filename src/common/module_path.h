// Splitting the running executable's path into its folder and file name.
#pragma once

#include <string>
#include <string_view>

#include "common/lead_bytes.h"

namespace vornik {

struct ModulePath {
  std::string directory;  // without a trailing backslash
  std::string fileName;   // with extension
};

// Cuts at the last backslash. The path is in the ANSI code page whose lead
// bytes are given: the byte after a lead byte may be 0x5C and is never taken
// for a separator.
ModulePath SplitModulePath(std::string_view path, const LeadBytes& leadBytes);

// The same by GBK's lead bytes, for paths known to be GBK or ASCII (the
// tests' and the benchmark's own). The program cuts by the system's code page.
inline ModulePath SplitModulePath(std::string_view path) {
  return SplitModulePath(path, GbkLeadBytes());
}

}  // namespace vornik
