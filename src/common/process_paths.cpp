/*
 * Gives the running executable's folder, file name or full path: GetModuleFileNameA fills a zeroed
 * MAX_PATH buffer, which SplitModulePath cuts with the system's lead bytes.
 */
#include "common/process_paths.h"

#include <windows.h>

#include "common/module_path.h"
#include "common/system_lead_bytes.h"

namespace vornik {

namespace {

ModulePath RunningModulePath() {
  char buffer[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  return SplitModulePath(buffer, SystemLeadBytes());
}

}  // namespace

std::string RunDirectory() { return RunningModulePath().directory; }

std::string ExecutableFileName() { return RunningModulePath().fileName; }

std::string ExecutablePath() {
  ModulePath path = RunningModulePath();
  // Puts back the backslash the split removed.
  return path.directory + "\\" + path.fileName;
}

}  // namespace vornik
