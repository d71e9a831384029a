// Checks about a running Vornik inside a test case. Each reports the line of
// the test that called it, not its own: the macros pass __FILE__ and __LINE__.
#pragma once

#include <doctest.h>

#include <sstream>
#include <string>

#include "driver.h"

namespace test {

// A visible box of `vornik` other than `except`; ends the case, with a report
// of what Vornik shows instead, when none comes.
inline MessageBoxInfo WaitVornikBoxAt(const char* file, int line, Vornik& vornik,
                                      HWND except = nullptr) {
  auto box = WaitOtherMessageBox(vornik.process().Id(), except);
  if (!box) {
    const std::string state = vornik.process().Running() ? "runs" : "has ended";
    std::ostringstream report;
    report << "no box; Vornik " << state << ", its windows: "
           << DescribeWindowsOf(vornik.process().Id()) << "\n"
           << BacktracesOf(vornik.process().Id());
    ADD_FAIL_AT(file, line, report.str());
  }
  return *box;
}

inline void CloseBoxAndWaitAt(const char* file, int line, const MessageBoxInfo& box) {
  if (!CloseMessageBoxAndWait(box.window)) ADD_FAIL_AT(file, line, "the box did not close");
}

// Everything posted to `vornik` so far has been handled (the help box came
// after it), it runs on, and it showed no box and no popup.
inline void CheckQuietAt(const char* file, int line, Vornik& vornik) {
  auto others = vornik.HandledAllPosted();
  if (!others) {
    ADD_FAIL_CHECK_AT(file, line, (std::string("the help box never came: Vornik ") +
                                      (vornik.process().Running() ? "hangs" : "has ended")));
    return;
  }
  for (const MessageBoxInfo& box : *others) {
    ADD_FAIL_CHECK_AT(file, line, ("a box was shown: \"" + box.title + "\" / \"" + box.text + "\""));
    CloseMessageBoxAndWait(box.window);
  }
  if (PopupMenuOf(vornik.process().Id())) ADD_FAIL_CHECK_AT(file, line, "a popup menu is open");
}

// `vornik` ends, with exit code 0.
inline void EndsWithCodeZeroAt(const char* file, int line, Vornik& vornik) {
  if (!vornik.process().WaitExit()) ADD_FAIL_AT(file, line, "Vornik did not end");
  const DWORD code = vornik.process().ExitCode();
  if (code != 0) ADD_FAIL_CHECK_AT(file, line, ("exit code " + std::to_string(code) + ", not 0"));
}

enum class QuitBy { kExitHotkey, kExitItem };

// Quits a running `vornik` through the exit hotkey or the exit item and checks
// that it ends with code 0.
inline void QuitAt(const char* file, int line, Vornik& vornik,
                   QuitBy how = QuitBy::kExitHotkey) {
  if (!vornik.process().Running()) ADD_FAIL_AT(file, line, "Vornik has ended already");
  if (how == QuitBy::kExitHotkey) {
    vornik.PostHotkey(kExitId);
  } else {
    vornik.PostCommand(expected::kExitCommand);
  }
  EndsWithCodeZeroAt(file, line, vornik);
}

// Ends a running `vornik` the short way, with WM_CLOSE (no exit clip, no
// pause), and checks that it ends with code 0: for a case whose subject is
// not the exit.
inline void EndAt(const char* file, int line, Vornik& vornik) {
  if (!vornik.process().Running()) ADD_FAIL_AT(file, line, "Vornik has ended already");
  vornik.PostClose();
  EndsWithCodeZeroAt(file, line, vornik);
}

}  // namespace test

#define WAIT_VORNIK_BOX(...) test::WaitVornikBoxAt(__FILE__, __LINE__, __VA_ARGS__)
#define CLOSE_BOX_AND_WAIT(box) test::CloseBoxAndWaitAt(__FILE__, __LINE__, box)
#define CHECK_QUIET(vornik) test::CheckQuietAt(__FILE__, __LINE__, vornik)
#define CHECK_ENDS_WITH_CODE_ZERO(vornik) test::EndsWithCodeZeroAt(__FILE__, __LINE__, vornik)
#define QUIT(...) test::QuitAt(__FILE__, __LINE__, __VA_ARGS__)
#define END(vornik) test::EndAt(__FILE__, __LINE__, vornik)
