/*
 * Starts a program with its quoted path as the command line's first word and its own folder as the
 * working directory, keeping only the process handle and id. A default or failed Process has no
 * handle, so Running and WaitExit give false and ExitCode gives STILL_ACTIVE.
 */
#include "process.h"

#include "files.h"
#include "wait.h"

namespace test {

Process Process::Start(const std::string& exePath, const std::string& commandLine) {
  Process process;
  std::string line = "\"" + exePath + "\"" + (commandLine.empty() ? "" : " " + commandLine);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  std::string folder = FolderOf(exePath);
  if (CreateProcessA(exePath.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    // The thread handle is never used, so it is closed at once.
    CloseHandle(info.hThread);
    process.handle_.reset(info.hProcess);
    process.id_ = info.dwProcessId;
  }
  return process;
}

Process::~Process() { Kill(); }

bool Process::Running() const {
  return handle_ && WaitForSingleObject(handle_.get(), 0) == WAIT_TIMEOUT;
}

bool Process::WaitExit(DWORD ms) const {
  if (!handle_) return false;
  return WaitUntil([&] { return WaitForSingleObject(handle_.get(), 0) == WAIT_OBJECT_0; }, ms);
}

DWORD Process::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (handle_) GetExitCodeProcess(handle_.get(), &code);
  return code;
}

void Process::Kill() {
  if (Running()) {
    TerminateProcess(handle_.get(), 1);
    // Waits so the process is gone when Kill returns.
    WaitForSingleObject(handle_.get(), kWait);
  }
}

}  // namespace test
