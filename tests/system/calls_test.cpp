// What the real program hands to the system, recorded inside it (call_log.h):
// its tray record, the styles of its message boxes, what its popup shows, and
// how each way out ends. What can be seen from outside is checked beside it.
#include <doctest.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "box_checks.h"
#include "call_log.h"
#include "driver.h"
#include "expected_values.h"
#include "settings_file.h"

using namespace test;

namespace {

std::string TipOf(const Call& call) { return std::string(call.text, sizeof call.text); }

// The tip field as the shell must receive it: the text, the rest zero.
std::string ExpectedTip() {
  std::string tip(64, '\0');
  std::memcpy(&tip[0], expected::kTrayTip, std::strlen(expected::kTrayTip));
  return tip;
}

size_t IndexOf(const std::vector<Call>& calls, CallKind kind, std::uint32_t message = 0) {
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].kind == kind && (kind != CallKind::kTray || calls[i].message == message)) return i;
  }
  return calls.size();
}

// A copy started while the recorder is installed, with its log.
struct Watched {
  CallWatch watch;
  Vornik vornik;
  CallLogOf log;
  Watched() : vornik(Vornik::LaunchReady()), log(vornik.process().Id()) {}
};

}  // namespace

TEST_CASE("the tray record the program passes, and its removal before the process ends") {
  const size_t iconsBefore = TrayIconWindows().size();
  Watched copy;
  REQUIRE(copy.watch.Installed());
  REQUIRE(copy.log.Open());
  Vornik& vornik = copy.vornik;
  const auto window = reinterpret_cast<std::uintptr_t>(vornik.MainWindow());

  SUBCASE("exit item") { QUIT(vornik, QuitBy::kExitItem); }
  SUBCASE("exit hotkey") { QUIT(vornik, QuitBy::kExitHotkey); }
  SUBCASE("close request from another program") {
    vornik.PostClose();
    CHECK_ENDS_WITH_CODE_ZERO(vornik);
  }

  const std::vector<Call> calls = copy.log.Calls();
  const std::vector<Call> tray = copy.log.CallsOf(CallKind::kTray);
  REQUIRE(tray.size() == 2);
  const Call& add = tray[0];
  CHECK(add.message == NIM_ADD);
  CHECK(add.size == expected::kTrayRecordSize);
  CHECK(add.window == window);
  CHECK(add.id == expected::kTrayIconId);
  CHECK(add.flags == expected::kTrayIconFlags);
  CHECK(add.callback == expected::kTrayCallbackMessage);
  CHECK(TipOf(add) == ExpectedTip());

  const Call& remove = tray[1];
  CHECK(remove.message == NIM_DELETE);
  CHECK(remove.size == expected::kTrayRecordSize);
  CHECK(remove.window == window);
  CHECK(remove.id == expected::kTrayIconId);

  // While the process was still ending, its icon was already gone.
  const size_t end = IndexOf(calls, CallKind::kEnd);
  REQUIRE(end < calls.size());
  CHECK(IndexOf(calls, CallKind::kTray, NIM_DELETE) < end);
  CHECK(calls[end].id == iconsBefore);
}

TEST_CASE("a close request ends the program without the exit clip and without the pause") {
  Watched copy;
  REQUIRE(copy.log.Open());
  Vornik& vornik = copy.vornik;
  // Start-up started its clip and has read no clock.
  const size_t clipsAtStart = copy.log.CallsOf(CallKind::kThreadStart).size();
  REQUIRE(clipsAtStart == 1);
  REQUIRE(copy.log.TickReads() == 0);

  SUBCASE("close request") {
    vornik.PostClose();
    CHECK_ENDS_WITH_CODE_ZERO(vornik);
    CHECK(copy.log.CallsOf(CallKind::kThreadStart).size() == clipsAtStart);
    CHECK(copy.log.TickReads() == 0);
  }
  SUBCASE("the exit item, where both happen") {
    QUIT(vornik, QuitBy::kExitItem);
    CHECK(copy.log.CallsOf(CallKind::kThreadStart).size() == clipsAtStart + 1);
    CHECK(copy.log.TickReads() > 0);
  }
  CHECK(copy.log.CallsOf(CallKind::kEnd).size() == 1);
}

TEST_CASE("each message box: its style, task-modal, with the icon it asks for; the process walk") {
  Watched copy;
  REQUIRE(copy.log.Open());
  Vornik& vornik = copy.vornik;
  HWND window = vornik.MainWindow();

  struct Case {
    const char* name;
    std::uint32_t style;
    const char* title;
  };
  const Case hint{"the double-click hint", expected::kNoWindowHintStyle, expected::kNoWindowHintTitle};
  const Case help{"the help", expected::kHelpStyle, expected::kHelpTitle};
  const Case success{"a force stop's success", expected::kSuccessStyle, expected::kSuccessTitle};
  const Case failure{"a force stop's failure", expected::kFailureStyle, expected::kFailureTitle};

  // The icon the box shows, as a handle of the box's process: boxes that ask
  // for the same icon show the same one.
  std::vector<std::pair<std::uint32_t, LRESULT>> icons;
  const auto check = [&](const Case& c, const MessageBoxInfo& box) {
    CAPTURE(c.name);
    CHECK(box.title == c.title);
    const std::vector<Call> boxes = copy.log.CallsOf(CallKind::kMessageBox);
    REQUIRE(!boxes.empty());
    CHECK(boxes.back().message == (c.style | expected::kTaskModal));
    CHECK(boxes.back().window == 0);  // no owner
    // Task-modal: the program's other top-level window is disabled meanwhile.
    CHECK_FALSE(IsWindowEnabled(window));
    const LRESULT icon = SendMessageA(GetDlgItem(box.window, 0x0440), STM_GETICON, 0, 0);
    CHECK(icon != 0);
    icons.push_back({c.style & MB_ICONMASK, icon});
    CLOSE_BOX_AND_WAIT(box);
    CHECK(WaitUntil([&] { return IsWindowEnabled(window) != FALSE; }));
  };

  vornik.PostTrayCallback(WM_LBUTTONDBLCLK);
  check(hint, WAIT_VORNIK_BOX(vornik));
  vornik.PostCommand(expected::kHelpCommand);
  check(help, WAIT_VORNIK_BOX(vornik));
  {
    Target target = Target::Launch(NewCaseFolder(), "victim.exe");
    REQUIRE(target.WaitForeground());
    vornik.PostHotkey(kForceStopId);
    REQUIRE(target.process().WaitExit());
    check(success, WAIT_VORNIK_BOX(vornik));
  }
  // No foreground window: the failure.
  {
    Target gone = Target::Launch(NewCaseFolder(), "gone.exe");
    REQUIRE(gone.WaitForeground());
    gone.process().Kill();
    REQUIRE(WaitUntil([] { return GetForegroundWindow() == nullptr; }));
    vornik.PostHotkey(kForceStopId);
    check(failure, WAIT_VORNIK_BOX(vornik));
    // Process id 0 is named from the process list: the walk passed the entry
    // size the system knows.
    const std::vector<Call> walks = copy.log.CallsOf(CallKind::kProcessList);
    REQUIRE(!walks.empty());
    for (const Call& walk : walks) CHECK(walk.size == expected::kProcessEntrySize);
  }
  REQUIRE(icons.size() == 4);
  for (const auto& [kind, icon] : icons) {
    for (const auto& [otherKind, otherIcon] : icons) {
      CAPTURE(kind);
      CAPTURE(otherKind);
      CHECK((icon == otherIcon) == (kind == otherKind));
    }
  }
  QUIT(vornik);
}

TEST_CASE("a refused second copy: its own icon beside the first, its box task-modal, no removal") {
  const size_t iconsBefore = TrayIconWindows().size();
  Watched first;
  REQUIRE(WaitUntil([&] { return TrayIconWindows().size() == iconsBefore + 1; }));

  Vornik second = Vornik::Launch(NewCaseFolder());
  HWND secondWindow = second.WaitMainWindow();
  REQUIRE(secondWindow != nullptr);
  MessageBoxInfo box = WAIT_VORNIK_BOX(second);
  CallLogOf log(second.process().Id());
  REQUIRE(log.Open());
  CHECK(box.title == expected::kAlreadyRunningTitle);
  const std::vector<Call> boxes = log.CallsOf(CallKind::kMessageBox);
  REQUIRE(boxes.size() == 1);
  CHECK(boxes[0].message == (expected::kAlreadyRunningStyle | expected::kTaskModal));
  CHECK(SendMessageA(GetDlgItem(box.window, 0x0440), STM_GETICON, 0, 0) != 0);
  CHECK_FALSE(IsWindowEnabled(secondWindow));

  // Its icon was added before the box, and two are shown while it is open.
  const std::vector<Call> tray = log.CallsOf(CallKind::kTray);
  REQUIRE(tray.size() == 1);
  CHECK(tray[0].message == NIM_ADD);
  CHECK(tray[0].window == reinterpret_cast<std::uintptr_t>(secondWindow));
  CHECK(TrayIconWindows().size() == iconsBefore + 2);

  CLOSE_BOX_AND_WAIT(box);
  CHECK_ENDS_WITH_CODE_ZERO(second);
  // It ended without removing its icon: the icon was still there at its end.
  CHECK(log.CallsOf(CallKind::kTray).size() == 1);
  const std::vector<Call> end = log.CallsOf(CallKind::kEnd);
  REQUIRE(end.size() == 1);
  CHECK(end[0].id == iconsBefore + 2);
  QUIT(first.vornik);
}

namespace {

// Chooses each item in turn, by its place in the popup, in a copy of its own;
// what it did tells which item it was.
void WalkThePopup(bool byMouse) {
  struct Case {
    int position;
    const char* key;  // the setting it flips, if any
    const char* value;
  };
  const Case cases[] = {
      {0, expected::kShowResultKey, "0"},  // checked on a first run: turned off
      {1, expected::kAutoStartKey, "1"},   // unchecked: turned on
      {2, nullptr, nullptr},               // help
      {3, nullptr, nullptr},               // exit
  };
  for (const Case& c : cases) {
    CAPTURE(c.position);
    Watched copy;
    REQUIRE(copy.log.Open());
    Vornik& vornik = copy.vornik;
    const DWORD pid = vornik.process().Id();
    vornik.PostTrayCallback(WM_RBUTTONUP);
    HWND popup = WaitPopupMenu(pid);
    REQUIRE(popup != nullptr);

    const std::vector<Call> items = copy.log.CallsOf(CallKind::kMenuItem);
    REQUIRE(items.size() == 4);
    const struct {
      const char* text;
      std::uint32_t id;
      std::uint32_t state;
    } shown[] = {
        {expected::kShowResultItem, expected::kShowResultCommand, MF_CHECKED},
        {expected::kAutoStartItem, expected::kAutoStartCommand, 0},
        {expected::kHelpItem, expected::kHelpCommand, 0},
        {expected::kExitItem, expected::kExitCommand, 0},
    };
    for (size_t i = 0; i < 4; ++i) {
      CAPTURE(i);
      CHECK(std::string(items[i].text) == shown[i].text);
      CHECK(items[i].id == shown[i].id);
      CHECK((items[i].message & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) ==
            shown[i].state);
    }

    if (byMouse) {
      // Four string items of one height fill the popup.
      RECT rect;
      GetWindowRect(popup, &rect);
      const LONG height = rect.bottom - rect.top;
      ClickAt({(rect.left + rect.right) / 2, rect.top + height * (2 * c.position + 1) / 8},
              "click 1");
    } else {
      for (int i = 0; i <= c.position; ++i) PostKeyPress(popup, VK_DOWN);
      PostKeyPress(popup, VK_RETURN);
    }

    if (c.key) {
      CHECK(WaitUntil([&] { return ConfigValue(vornik.Folder(), c.key) == c.value; }));
      // The next popup shows the flipped mark.
      vornik.PostTrayCallback(WM_RBUTTONUP);
      popup = WaitPopupMenu(pid);
      REQUIRE(popup != nullptr);
      const std::vector<Call> again = copy.log.CallsOf(CallKind::kMenuItem);
      REQUIRE(again.size() == 8);
      const UINT before = items[c.position].message & MF_CHECKED;
      CHECK((again[4 + c.position].message & MF_CHECKED) != before);
      PostKeyPress(popup, VK_ESCAPE);
      REQUIRE(WaitUntil([&] { return PopupMenuOf(pid) == nullptr; }));
      QUIT(vornik);
    } else if (c.position == 2) {
      MessageBoxInfo box = WAIT_VORNIK_BOX(vornik);
      CHECK(box.title == expected::kHelpTitle);
      CLOSE_BOX_AND_WAIT(box);
      QUIT(vornik);
    } else {
      CHECK_ENDS_WITH_CODE_ZERO(vornik);
    }
  }
}

}  // namespace

TEST_CASE("the popup's items and check marks, walked by keyboard") { WalkThePopup(false); }

TEST_CASE("the popup's items and check marks, walked by mouse") { WalkThePopup(true); }
