// Handlers run nested inside whatever loop is dispatching: a result box's
// modal loop, the popup's loop, the exit pause. Each way out ends the process
// with code 0. (An open box or popup goes with the process, which Wine sees to
// by itself, so that is not checked here.)
#include <doctest.h>

#include "expected_values.h"
#include "box_checks.h"
#include "call_log.h"
#include "driver.h"

using namespace test;

namespace {

// A copy showing the result box of a force stop, left open.
MessageBoxInfo OpenResultBox(Vornik& vornik) {
  Target target = Target::Launch(NewCaseFolder(), "victim.exe");
  REQUIRE(target.WaitForeground());
  vornik.PostHotkey(kForceStopId);
  REQUIRE(target.process().WaitExit());
  auto box = WaitMessageBox(vornik.process().Id());
  REQUIRE(box.has_value());
  CHECK(box->title == expected::kSuccessTitle);
  return *box;
}

}  // namespace

TEST_CASE("the exit hotkey while a result box is open ends the process; the box goes with it") {
  Vornik vornik = Vornik::LaunchReady();
  MessageBoxInfo box = OpenResultBox(vornik);
  REQUIRE(IsWindow(box.window));
  vornik.PostHotkey(kExitId);
  CHECK_ENDS_WITH_CODE_ZERO(vornik);
}

TEST_CASE("the exit hotkey during the exit pause: the nested exit ends the process") {
  Vornik vornik = Vornik::LaunchReady();
  // Both are queued at once: the second is dispatched inside the first one's pause.
  vornik.PostHotkey(kExitId);
  vornik.PostHotkey(kExitId);
  CHECK_ENDS_WITH_CODE_ZERO(vornik);
}

TEST_CASE("the exit item and a force stop during the exit pause") {
  Vornik vornik = Vornik::LaunchReady();
  Target target = Target::Launch(NewCaseFolder(), "paused.exe");
  REQUIRE(target.WaitForeground());
  // The force stop runs in full inside the pause; its box holds the pause
  // until it is closed, and the exit then goes on.
  vornik.PostCommand(expected::kExitCommand);
  vornik.PostHotkey(kForceStopId);
  REQUIRE(target.process().WaitExit());
  auto box = WaitMessageBox(vornik.process().Id());
  REQUIRE(box.has_value());
  // The pause is held: everything posted since is handled, and the box is
  // still there.
  auto open = vornik.HandledAllPosted();
  REQUIRE(open.has_value());
  REQUIRE(open->size() == 1);
  CHECK(open->front().window == box->window);
  CloseMessageBox(box->window);
  CHECK_ENDS_WITH_CODE_ZERO(vornik);
}

TEST_CASE("the exit hotkey while the tray popup is open ends the process") {
  Vornik vornik = Vornik::LaunchReady();
  vornik.PostTrayCallback(WM_RBUTTONUP);
  HWND popup = WaitPopupMenu(vornik.process().Id());
  REQUIRE(popup != nullptr);
  vornik.PostHotkey(kExitId);
  CHECK_ENDS_WITH_CODE_ZERO(vornik);
}

TEST_CASE("a close request while a box is open: window and icon go, the process ends with 0") {
  const size_t iconsBefore = TrayIconWindows().size();
  CallWatch watch;
  REQUIRE(watch.Installed());
  Vornik vornik = Vornik::LaunchReady();
  CallLogOf log(vornik.process().Id());
  REQUIRE(log.Open());
  REQUIRE(WaitUntil([&] { return TrayIconWindows().size() == iconsBefore + 1; }));
  SUBCASE("a result box") {
    OpenResultBox(vornik);
    vornik.PostClose();
    CHECK_ENDS_WITH_CODE_ZERO(vornik);
  }
  SUBCASE("the help box") {
    vornik.PostCommand(expected::kHelpCommand);
    auto box = WaitMessageBox(vornik.process().Id());
    REQUIRE(box.has_value());
    vornik.PostClose();
    CHECK_ENDS_WITH_CODE_ZERO(vornik);
  }
  // Seen inside the process as it ended through ExitProcess: the program had
  // removed its icon by then (Wine would only drop it after the process).
  const std::vector<Call> end = log.CallsOf(CallKind::kEnd);
  REQUIRE(end.size() == 1);
  CHECK(end[0].id == iconsBefore);
  CHECK(log.CallsOf(CallKind::kTray).back().message == NIM_DELETE);
}
