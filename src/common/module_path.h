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

}  // namespace vornik
