// A process the test started.
#pragma once

#include <windows.h>

#include <string>

#include "common/owners.h"
#include "wait.h"

namespace test {

using vornik::UniqueHandle;

// A started process, terminated on destruction if it still runs.
class Process {
 public:
  static Process Start(const std::string& exePath, const std::string& commandLine = "");
  Process() = default;
  Process(Process&&) = default;
  Process& operator=(Process&&) = default;
  ~Process();

  DWORD Id() const { return id_; }
  HANDLE Handle() const { return handle_.get(); }
  bool Running() const;
  // True when the process ended within `ms`.
  bool WaitExit(DWORD ms = kWait) const;
  DWORD ExitCode() const;
  void Kill();

 private:
  UniqueHandle handle_;
  DWORD id_ = 0;
};

}  // namespace test
