/*
 * Gives the test its side of the call log: CallWatch loads the hook DLL and installs the global
 * hook that puts the recorder into new processes, and CallLogOf opens one process's named mapping
 * and copies the recorded calls out of it.
 */
#include "call_log.h"

#include <algorithm>
#include <iterator>

#include "files.h"
#include "wait.h"

namespace test {

CallWatch::CallWatch() {
  module_ = LoadLibraryA((TestBinDir() + "\\call_watch_hook.dll").c_str());
  if (!module_) return;
  auto proc = reinterpret_cast<HOOKPROC>(
      reinterpret_cast<void*>(GetProcAddress(module_, "CallWatchProc")));
  // A thread id of 0 makes the hook global; without the DLL or its export, hook_ stays null and
  // Installed() reports false.
  if (proc) hook_ = SetWindowsHookExA(WH_CBT, proc, module_, 0);
}

// Unhooks before freeing the DLL whose procedure the hook calls.
CallWatch::~CallWatch() {
  if (hook_) UnhookWindowsHookEx(hook_);
  if (module_) FreeLibrary(module_);
}

CallLogOf::CallLogOf(DWORD pid) {
  const std::string name = CallLogName(pid);
  WaitUntil([&] {
    mapping_ = OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str());
    return mapping_ != nullptr;
  });
  // If the mapping never appeared, log_ stays null and Open() reports false.
  if (!mapping_) return;
  log_ = static_cast<const CallLog*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, sizeof(CallLog)));
}

CallLogOf::~CallLogOf() {
  if (log_) UnmapViewOfFile(log_);
  if (mapping_) CloseHandle(mapping_);
}

std::vector<Call> CallLogOf::Calls() const {
  std::vector<Call> calls;
  if (!log_) return calls;
  // The count is read once, then clamped to the array's 256 entries before copying.
  const LONG written = log_->count;
  const LONG count = std::min(written, static_cast<LONG>(std::size(log_->calls)));
  calls.assign(log_->calls, log_->calls + count);
  return calls;
}

std::vector<Call> CallLogOf::CallsOf(CallKind kind) const {
  std::vector<Call> calls;
  for (const Call& call : Calls()) {
    if (call.kind == kind) calls.push_back(call);
  }
  return calls;
}

}  // namespace test
