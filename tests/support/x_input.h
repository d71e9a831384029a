// Real mouse and keyboard input through the X server (xdotool), as a user
// would give it.
#pragma once

#include <windows.h>

#include <string>

namespace test {

// Moves the pointer to the point, or to the middle of the window, and runs
// xdotool's `clickArgs` there (e.g. "click 3", "click --repeat 2 --delay 80 1").
void ClickAt(POINT point, const std::string& clickArgs);
void ClickWindow(HWND window, const std::string& clickArgs);

// Runs a Linux program (xdotool) from this Wine process and waits for it.
void RunUnix(const std::string& commandLine);

// Focuses the X window with this title (no spaces) and types `keys` into it
// (xdotool key syntax).
void TypeKeysTo(const std::string& windowTitle, const std::string& keys);

// A visible top-level window of the test's own, so that X keystrokes have a
// Wine window to go to.
class FocusWindow {
 public:
  explicit FocusWindow(const char* title);
  ~FocusWindow();
  HWND Get() const { return window_; }
  // Focuses it through the X server and types `keys` (xdotool key syntax).
  void TypeKeys(const std::string& keys) const;

 private:
  std::string title_;
  HWND window_ = nullptr;
};

}  // namespace test
