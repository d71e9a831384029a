/*
 * Starts copies of Vornik.exe and drives them with posted window messages. WaitMainWindow stores
 * the hidden main window that every Post method aims at, so it must have found that window first.
 * WaitReady adds the single-instance marker as the sign that start-up ended, and HandledAllPosted
 * uses the help box as a barrier.
 */
#include "vornik_process.h"

#include <algorithm>
#include <cstdio>

#include "backtraces.h"
#include "common/ids.h"
#include "expected_values.h"
#include "files.h"
#include "forcestop/hotkeys.h"
#include "wait.h"
#include "window_search.h"

namespace test {

std::string BuiltVornikPath() {
  // ctest names the exe its suite drives (tests/windows_tests.cmake), a Unix
  // path; a run from copies of the programs (scripts/soak.sh) names its own.
  char fromEnvironment[MAX_PATH] = {};
  // A nonzero length means the variable is set; a value starting with '/' is a Unix path and goes
  // through PathSeenByWine.
  if (GetEnvironmentVariableA("VORNIK_EXE_UNDER_TEST", fromEnvironment, sizeof fromEnvironment)) {
    const std::string path = fromEnvironment;
    return path[0] == '/' ? PathSeenByWine(path) : path;
  }
  return TestBinDir() + "\\Vornik.exe";
}

Vornik Vornik::Launch(const std::string& folder, const std::string& exeName) {
  return Start(CopyFileTo(BuiltVornikPath(), folder, exeName));
}

Vornik Vornik::Start(const std::string& exePath) {
  Vornik vornik;
  vornik.folder_ = FolderOf(exePath);
  vornik.exePath_ = exePath;
  vornik.process_ = Process::Start(exePath);
  return vornik;
}

Vornik Vornik::LaunchReady() {
  Vornik vornik = Launch(NewCaseFolder());
  vornik.WaitReady();
  return vornik;
}

HWND Vornik::WaitMainWindow(DWORD ms) {
  WaitUntil(
      [&] {
        // Re-read on every poll, so after a timeout mainWindow_ is null rather than a stale
        // handle; with several such windows the first one enumerated wins.
        auto windows = WindowsOf(process_.Id(), vornik::ids::kMainWindowClass);
        mainWindow_ = windows.empty() ? nullptr : windows.front();
        return mainWindow_ != nullptr;
      },
      ms);
  return mainWindow_;
}

bool Vornik::WaitReady(DWORD ms) {
  const bool hasWindow = WaitMainWindow(ms) != nullptr;
  // Each wait gets the full `ms`, so a failure can take up to twice that.
  if (hasWindow && WaitUntil(SingleInstanceMarkerExists, ms)) return true;
  // Which step start-up got to, for the failing test's output: the caller
  // only learns "not ready".
  const std::string state = process_.Running()
                          ? "runs"
                          : "has ended with exit code " + std::to_string(process_.ExitCode());
  std::fprintf(stderr,
               "Vornik (pid %lu) not ready: it %s; main window %s; single-instance marker %s; "
               "its windows: %s\n%s",
               static_cast<unsigned long>(process_.Id()), state.c_str(),
               hasWindow ? "found" : "not found",
               SingleInstanceMarkerExists() ? "present" : "absent",
               DescribeWindowsOf(process_.Id()).c_str(), BacktracesOf(process_.Id()).c_str());
  return false;
}

void Vornik::PostHotkey(std::int32_t id) const {
  // Any id other than the force stop's goes with the exit key; lParam holds the modifiers in its
  // low word and the key in its high word.
  const UINT key = id == expected::kForceStopHotkeyId ? expected::kForceStopKey
                                                     : expected::kExitKey;
  PostMessageA(mainWindow_, WM_HOTKEY, static_cast<WPARAM>(id),
               MAKELPARAM(expected::kHotkeyModifiers, key));
}

void Vornik::PostCommand(std::uint32_t command) const {
  PostMessageA(mainWindow_, WM_COMMAND, command, 0);
}

void Vornik::PostClose() const { PostMessageA(mainWindow_, WM_CLOSE, 0, 0); }

void Vornik::PostTrayCallback(UINT mouseMessage) const {
  PostMessageA(mainWindow_, expected::kTrayCallbackMessage, expected::kTrayIconId,
               mouseMessage);
}

std::optional<std::vector<MessageBoxInfo>> Vornik::HandledAllPosted() {
  const DWORD pid = process_.Id();
  // Boxes already open are noted first, so that an older help box is not taken for the answer to
  // this command.
  std::vector<HWND> before;
  for (const MessageBoxInfo& box : MessageBoxesOf(pid)) before.push_back(box.window);
  PostCommand(expected::kHelpCommand);
  std::optional<MessageBoxInfo> help;
  WaitUntil([&] {
    for (const MessageBoxInfo& box : MessageBoxesOf(pid)) {
      const bool isNew = std::find(before.begin(), before.end(), box.window) == before.end();
      if (isNew && box.title == expected::kHelpTitle) help = box;
    }
    // Stops early once the copy has ended, since then no box can come.
    return help.has_value() || !process_.Running();
  });
  if (!help) return std::nullopt;
  std::vector<MessageBoxInfo> others;
  // Taken after the help box showed, so these include any box raised by messages posted before the
  // help command.
  for (const MessageBoxInfo& box : MessageBoxesOf(pid)) {
    if (box.window != help->window) others.push_back(box);
  }
  // A help box that fails to close also yields nothing.
  if (!CloseMessageBoxAndWait(help->window)) return std::nullopt;
  return others;
}

// Only the event's existence counts: OpenEventA gives null when no event has that name.
bool SingleInstanceMarkerExists() {
  // Opened and closed at once: holding it would keep the marker alive.
  UniqueHandle marker(OpenEventA(SYNCHRONIZE, FALSE, expected::kSingleInstanceEventName));
  return static_cast<bool>(marker);
}

}  // namespace test
