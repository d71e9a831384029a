#include "target_process.h"

#include "files.h"
#include "target_protocol.h"
#include "wait.h"
#include "window_search.h"

namespace test {

std::string BuiltTargetPath() { return TestBinDir() + "\\fg_target.exe"; }

Target Target::Launch(const std::string& folder, const std::string& exeName,
                      const std::string& title) {
  Target target;
  target.process_ = Process::Start(CopyFileTo(BuiltTargetPath(), folder, exeName), title);
  return target;
}

HWND Target::WaitWindow(DWORD ms) {
  WaitUntil(
      [&] {
        auto windows = WindowsOf(process_.Id(), kTargetWindowClass);
        window_ = windows.empty() ? nullptr : windows.front();
        return window_ != nullptr;
      },
      ms);
  return window_;
}

bool Target::WaitForeground(DWORD ms) {
  return WaitWindow(ms) != nullptr &&
         WaitUntil([&] { return GetForegroundWindow() == window_; }, ms);
}

bool Target::BringToFront(DWORD settleMs, DWORD ms) {
  return WaitWindow(ms) && BringWindowToFront(window_, settleMs, ms);
}

bool BringWindowToFront(HWND window, DWORD settleMs, DWORD ms) {
  // Asked again now and then: on a loaded machine Wine now and then drops a
  // foreground change that races with another window's.
  const DWORD start = GetTickCount();
  do {
    PostMessageA(window, kTargetComeForward, 0, 0);
    // Still in front a moment later: a late focus change from the X server
    // can hand the foreground back to the window that had it.
    if (WaitUntil([&] { return GetForegroundWindow() == window; }, 1000)) {
      PumpFor(settleMs);
      if (GetForegroundWindow() == window) return true;
    }
  } while (GetTickCount() - start < ms);
  return false;
}

}  // namespace test
