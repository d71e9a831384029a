// A running copy of Vornik.exe, driven from outside as the shell and the
// keyboard would: hotkeys, menu commands, tray clicks, closes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "expected_values.h"
#include "process.h"
#include "wait.h"
#include "window_search.h"

namespace test {

// The hotkeys' ids as Vornik numbers them, in the order it registers them.
inline constexpr std::int32_t kForceStopId = expected::kForceStopHotkeyId;
inline constexpr std::int32_t kExitId = expected::kForceStopHotkeyId + 1;

// The Vornik.exe the system tests drive: the 32-bit tests drive the product
// itself, as its own preset builds it; the 64-bit tests the build beside them.
std::string BuiltVornikPath();

class Vornik {
 public:
  // Copies the built exe into `folder` under `exeName` and starts it.
  static Vornik Launch(const std::string& folder, const std::string& exeName = "Vornik.exe");
  // Starts a copy already in place (for one prepared before it runs).
  static Vornik Start(const std::string& exePath);
  // A fresh case folder with a copy that has finished starting up.
  static Vornik LaunchReady();

  Process& process() { return process_; }
  const std::string& Folder() const { return folder_; }
  const std::string& ExePath() const { return exePath_; }

  // The hidden main window, once it exists; null after `ms`.
  HWND WaitMainWindow(DWORD ms = kWait);
  // Start-up has run to its end: the window exists and the single-instance
  // marker (the last step) is in place.
  bool WaitReady(DWORD ms = kWait);
  HWND MainWindow() const { return mainWindow_; }

  void PostHotkey(std::int32_t id) const;
  void PostCommand(std::uint32_t command) const;
  void PostClose() const;
  // What the shell posts on a click on the tray icon: the mouse message in lParam.
  void PostTrayCallback(UINT mouseMessage) const;

  // The barrier that stands in for "nothing happened": posts the help command
  // and waits for the help box. The copy handles its messages in order, so by
  // then it has handled everything posted before, and whatever that showed is
  // on screen. Closes the help box and returns the message boxes that were
  // open beside it; nothing when the help box never came (the copy has ended
  // or hangs).
  std::optional<std::vector<MessageBoxInfo>> HandledAllPosted();

 private:
  Process process_;
  std::string folder_;
  std::string exePath_;
  HWND mainWindow_ = nullptr;
};

bool SingleInstanceMarkerExists();

}  // namespace test
