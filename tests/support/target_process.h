// A running copy of the target program (fg_target.exe): one visible window
// that makes itself the foreground window when it starts.
#pragma once

#include <windows.h>

#include <string>

#include "process.h"
#include "wait.h"

namespace test {

std::string BuiltTargetPath();

class Target {
 public:
  // Copies the built target into `folder` under `exeName` and starts it, with
  // `title` as its window title (a default one when empty).
  static Target Launch(const std::string& folder, const std::string& exeName,
                       const std::string& title = "");

  Process& process() { return process_; }
  // Its window, once it exists; null after `ms`.
  HWND WaitWindow(DWORD ms = kWait);
  // Its window exists and is the foreground window.
  bool WaitForeground(DWORD ms = kWait);
  // Asks it to make itself the foreground window again and waits until it is
  // and has stayed so for `settleMs`.
  bool BringToFront(DWORD settleMs = 300, DWORD ms = kWait);

 private:
  Process process_;
  HWND window_ = nullptr;
};

// Asks a window of a target program (fg_target.exe, frame_target.exe) to
// make itself the foreground window, until it is and has stayed so for
// `settleMs`.
bool BringWindowToFront(HWND window, DWORD settleMs = 300, DWORD ms = kWait);

}  // namespace test
