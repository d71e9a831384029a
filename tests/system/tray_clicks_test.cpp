// The tray icon of the real program, seen and clicked from outside: it appears
// at start-up and goes at the exit, answers clicks with the hint box or the
// popup, and comes back when the shell announces a restart.
#include <doctest.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "expected_values.h"
#include "box_checks.h"
#include "call_log.h"
#include "driver.h"

using namespace test;

namespace {

// A copy that has finished start-up, with the tray icon it added.
struct TrayCopy {
  Vornik vornik;
  HWND icon = nullptr;
};

TrayCopy LaunchWithIcon() {
  const std::vector<HWND> before = TrayIconWindows();
  TrayCopy copy{Vornik::LaunchReady(), nullptr};
  WaitUntil([&] { return (copy.icon = NewTrayIcon(before, TrayIconWindows())) != nullptr; });
  return copy;
}

// The shell's announcement that it has started: every program adds its icons.
// Sent, not posted: when it returns, Vornik has handled it, and its icon is
// added or not (the shell takes the icon in a sent message too).
void BroadcastTaskbarCreated() {
  const UINT message = RegisterWindowMessageA("TaskbarCreated");
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(HWND_BROADCAST, message, 0, 0, SMTO_ABORTIFHUNG, kWait, &ignored);
}

// The hint box is the only box the double-click showed: once everything
// posted has been handled, it stands alone beside the help box.
void CheckOnlyBox(Vornik& vornik, HWND box) {
  auto open = vornik.HandledAllPosted();
  REQUIRE(open.has_value());
  REQUIRE(open->size() == 1);
  CHECK(open->front().window == box);
}

}  // namespace

TEST_CASE("the icon is in the tray after start-up and gone after the exit") {
  const size_t before = TrayIconWindows().size();
  CallWatch watch;
  REQUIRE(watch.Installed());
  TrayCopy copy = LaunchWithIcon();
  REQUIRE(copy.icon != nullptr);
  CHECK(TrayIconWindows().size() == before + 1);
  CallLogOf log(copy.vornik.process().Id());
  REQUIRE(log.Open());
  SUBCASE("exit item") { QUIT(copy.vornik, QuitBy::kExitItem); }
  SUBCASE("close request from another program") {
    copy.vornik.PostClose();
    CHECK_ENDS_WITH_CODE_ZERO(copy.vornik);
  }
  // Counted inside the process as it ended, while it still ran: after it,
  // Wine drops a dead process's icons by itself.
  const std::vector<Call> end = log.CallsOf(CallKind::kEnd);
  REQUIRE(end.size() == 1);
  CHECK(end[0].id == before);
  // The program removed it itself (Wine would drop it later too).
  CHECK(log.CallsOf(CallKind::kTray).back().message == NIM_DELETE);
}

TEST_CASE("the callback's mouse messages: double-click hints, right click pops up") {
  struct Case {
    UINT mouseMessage;
    const char* name;
    enum { kNothing, kHint, kPopup } answer;
  };
  const Case cases[] = {
      {WM_LBUTTONUP, "left button up", Case::kNothing},
      {WM_LBUTTONDOWN, "left button down", Case::kNothing},
      {WM_RBUTTONDOWN, "right button down", Case::kNothing},
      {WM_MOUSEMOVE, "mouse move", Case::kNothing},
      {WM_LBUTTONDBLCLK, "left double-click", Case::kHint},
      {WM_RBUTTONUP, "right button up", Case::kPopup},
      {WM_CONTEXTMENU, "context menu", Case::kPopup},
  };
  Vornik vornik = Vornik::LaunchReady();
  const DWORD pid = vornik.process().Id();
  for (const Case& c : cases) {
    CAPTURE(c.name);
    vornik.PostTrayCallback(c.mouseMessage);
    switch (c.answer) {
      case Case::kNothing:
        CHECK_QUIET(vornik);
        break;
      case Case::kHint: {
        auto box = WaitMessageBox(pid);
        REQUIRE(box.has_value());
        CHECK(box->title == expected::kNoWindowHintTitle);
        CHECK(box->text == expected::kNoWindowHint);
        CheckOnlyBox(vornik, box->window);
        CLOSE_BOX_AND_WAIT(*box);
        break;
      }
      case Case::kPopup: {
        HWND popup = WaitPopupMenu(pid);
        REQUIRE(popup != nullptr);
        PostKeyPress(popup, VK_ESCAPE);
        REQUIRE(WaitUntil([&] { return PopupMenuOf(pid) == nullptr; }));
        break;
      }
    }
  }
  CHECK_QUIET(vornik);
  QUIT(vornik, QuitBy::kExitItem);
}

TEST_CASE("the popup opens with its right edge and top 5 pixels from the cursor") {
  Vornik vornik = Vornik::LaunchReady();
  const POINT cursor = {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
  SetCursorPos(cursor.x, cursor.y);
  REQUIRE(WaitUntil([&] {
    POINT now;
    return GetCursorPos(&now) && now.x == cursor.x && now.y == cursor.y;
  }));
  vornik.PostTrayCallback(WM_RBUTTONUP);
  HWND popup = WaitPopupMenu(vornik.process().Id());
  REQUIRE(popup != nullptr);
  RECT rect;
  GetWindowRect(popup, &rect);
  CHECK(rect.right == cursor.x - 5);
  CHECK(rect.top == cursor.y - 5);
  PostKeyPress(popup, VK_ESCAPE);
  REQUIRE(WaitUntil([&] { return PopupMenuOf(vornik.process().Id()) == nullptr; }));
  QUIT(vornik, QuitBy::kExitItem);
}

TEST_CASE("real clicks on the tray icon") {
  TrayCopy copy = LaunchWithIcon();
  REQUIRE(copy.icon != nullptr);
  Vornik& vornik = copy.vornik;
  const DWORD pid = vornik.process().Id();

  SUBCASE("a single left click shows nothing") {
    ClickWindow(copy.icon, "click 1");
    CHECK_QUIET(vornik);
  }
  SUBCASE("a left double-click shows the hint box, once") {
    ClickWindow(copy.icon, "click --repeat 2 --delay 80 1");
    auto box = WaitMessageBox(pid);
    REQUIRE(box.has_value());
    CHECK(box->title == expected::kNoWindowHintTitle);
    CHECK(box->text == expected::kNoWindowHint);
    CheckOnlyBox(vornik, box->window);
    CLOSE_BOX_AND_WAIT(*box);
  }
  SUBCASE("a right click opens the popup; a click elsewhere closes it and runs nothing") {
    ClickWindow(copy.icon, "click 3");
    HWND popup = WaitPopupMenu(pid);
    REQUIRE(popup != nullptr);
    ClickAt({700, 600}, "click 1");
    CHECK(WaitUntil([&] { return PopupMenuOf(pid) == nullptr; }));
    CHECK_QUIET(vornik);
  }
  SUBCASE("the exit item chosen with the keyboard ends the program with code 0") {
    ClickWindow(copy.icon, "click 3");
    HWND popup = WaitPopupMenu(pid);
    REQUIRE(popup != nullptr);
    RunUnix("/usr/bin/xdotool key x");  // a real keystroke: the item's mnemonic
    CHECK_ENDS_WITH_CODE_ZERO(vornik);
  }
  if (vornik.process().Running()) QUIT(vornik, QuitBy::kExitItem);
}

TEST_CASE("Escape closes the popup and runs nothing; the menu still works after") {
  Vornik vornik = Vornik::LaunchReady();
  const DWORD pid = vornik.process().Id();
  vornik.PostTrayCallback(WM_RBUTTONUP);
  HWND popup = WaitPopupMenu(pid);
  REQUIRE(popup != nullptr);
  PostKeyPress(popup, VK_ESCAPE);
  REQUIRE(WaitUntil([&] { return PopupMenuOf(pid) == nullptr; }));
  CHECK_QUIET(vornik);

  // Up from the top wraps round to the last item, the exit.
  vornik.PostTrayCallback(WM_RBUTTONUP);
  popup = WaitPopupMenu(pid);
  REQUIRE(popup != nullptr);
  PostKeyPress(popup, VK_UP);
  PostKeyPress(popup, VK_RETURN);
  CHECK_ENDS_WITH_CODE_ZERO(vornik);
}

TEST_CASE("after the shell announces a restart, the icon is there again") {
  const size_t before = TrayIconWindows().size();
  TrayCopy copy = LaunchWithIcon();
  REQUIRE(copy.icon != nullptr);
  Vornik& vornik = copy.vornik;

  // A restarted shell knows no icons: take Vornik's away, as the restart did.
  NOTIFYICONDATAA data = {};
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = vornik.MainWindow();
  data.uID = expected::kTrayIconId;
  REQUIRE(Shell_NotifyIconA(NIM_DELETE, &data));
  REQUIRE(WaitUntil([&] { return TrayIconWindows().size() == before; }));

  BroadcastTaskbarCreated();
  REQUIRE(WaitUntil([&] { return TrayIconWindows().size() == before + 1; }));

  SUBCASE("it answers clicks as before") {
    std::vector<HWND> icons = TrayIconWindows();
    ClickWindow(icons.back(), "click --repeat 2 --delay 80 1");
    auto box = WaitMessageBox(vornik.process().Id());
    REQUIRE(box.has_value());
    CHECK(box->text == expected::kNoWindowHint);
    CLOSE_BOX_AND_WAIT(*box);
  }
  SUBCASE("an announcement while the icon is shown adds no second one") {
    BroadcastTaskbarCreated();
    CHECK(TrayIconWindows().size() == before + 1);
  }
  QUIT(vornik, QuitBy::kExitItem);
}
