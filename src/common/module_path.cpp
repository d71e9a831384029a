/*
 * Scans forward by LeadBytes::CharSize and tests only the bytes it lands on, keeping the last
 * backslash; a path without one gives an empty directory and the whole path as file name.
 */
#include "common/module_path.h"

namespace vornik {

ModulePath SplitModulePath(std::string_view path, const LeadBytes& leadBytes) {
  std::size_t lastSeparator = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); i += leadBytes.CharSize(path, i)) {
    if (path[i] == '\\') lastSeparator = i;
  }
  if (lastSeparator == std::string_view::npos) return {std::string(), std::string(path)};
  return {std::string(path.substr(0, lastSeparator)), std::string(path.substr(lastSeparator + 1))};
}

}  // namespace vornik
