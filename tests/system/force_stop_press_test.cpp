// Control+Windows+Delete driven from outside: copies of the target program in
// the foreground, the result boxes Vornik shows, and who keeps running.
#include <doctest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <cstring>

#include "expected_values.h"
#include "box_checks.h"
#include "driver.h"
#include "target_protocol.h"

using namespace test;

namespace {

// The success text is the prefix followed directly by the executable name, with nothing added
// between them.
std::string SuccessText(const std::string& name) { return expected::kSuccessPrefix + name; }

// The failure text puts the name between the prefix and the suffix; with an empty name the two
// simply meet.
std::string FailureText(const std::string& name) {
  return expected::kFailurePrefix + name + expected::kFailureSuffix;
}

// What the process list shows for id 0 (Windows lists its idle process there;
// Wine lists nothing), as the failure text names it.
std::string ListedNameOfIdZero() {
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32 entry = {};
  // Process32First fails unless dwSize is set to the size of the structure first.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == 0) {
      // strnlen bounds the length to the array, so a name that fills szExeFile without a
      // terminating NUL still yields a proper string.
      return std::string(entry.szExeFile, strnlen(entry.szExeFile, sizeof entry.szExeFile));
    }
  }
  // No entry has id 0, as under Wine: the expected failure text then names nothing.
  return {};
}

// With `target` in front, `press` (by default a posted Control+Windows+Delete)
// ends it with code 0, and Vornik's success box names `name`. Returns the box,
// still open; `except` is a box that was open before.
MessageBoxInfo ForceStopSucceedsAt(const char* file, int line, Vornik& vornik, Target& target,
                                   const std::string& name, HWND except = nullptr,
                                   const std::function<void()>& press = {}) {
  // An empty function means the hotkey message is posted directly; a case that passes a function
  // sends its own press, such as a real keystroke.
  if (press) {
    press();
  } else {
    vornik.PostHotkey(kForceStopId);
  }
  // ADD_FAIL_AT ends the test case, since no box is worth waiting for while the target still runs;
  // the other two failures only record and go on.
  if (!target.process().WaitExit()) ADD_FAIL_AT(file, line, "the target in front runs on");
  if (target.process().ExitCode() != 0) ADD_FAIL_CHECK_AT(file, line, "the target's exit code is not 0");
  // Passing the already-open box keeps it from being taken for the new one.
  MessageBoxInfo box = test::WaitVornikBoxAt(file, line, vornik, except);
  if (box.title != expected::kSuccessTitle || box.text != SuccessText(name)) {
    ADD_FAIL_CHECK_AT(file, line, ("box \"" + box.title + "\" / \"" + box.text + "\""));
  }
  return box;
}
// The caller's file and line go along, so a failure points at the test case and not at the helper.
#define FORCE_STOP_SUCCEEDS(...) ForceStopSucceedsAt(__FILE__, __LINE__, __VA_ARGS__)

}  // namespace

TEST_CASE("the foreground program ends with code 0, a box names it, and Vornik runs on") {
  Vornik vornik = Vornik::LaunchReady();
  // A Chinese executable name travels through the box as GBK.
  const std::string name = "测试目标.exe";
  Target target = Target::Launch(NewCaseFolder(), name);
  REQUIRE(target.WaitForeground());

  MessageBoxInfo box = FORCE_STOP_SUCCEEDS(vornik, target, name);
  // The box asks for the foreground.
  CHECK(WaitUntil([&] { return GetForegroundWindow() == box.window; }));
  CHECK(vornik.process().Running());

  CLOSE_BOX_AND_WAIT(box);
  CHECK_QUIET(vornik);
  END(vornik);
}

TEST_CASE("of two copies of one executable name, only the one in the foreground ends") {
  Vornik vornik = Vornik::LaunchReady();
  const std::string name = "fg_app.exe";
  Target earlier = Target::Launch(NewCaseFolder(), name);
  REQUIRE(earlier.WaitForeground());
  Target later = Target::Launch(NewCaseFolder(), name);
  REQUIRE(later.WaitForeground());

  // doctest runs the whole test case once per SUBCASE, so each order starts with freshly launched
  // copies and a fresh Vornik.
  auto check = [&](Target& front, Target& back) {
    REQUIRE(front.BringToFront());
    MessageBoxInfo box = FORCE_STOP_SUCCEEDS(vornik, front, name);
    CHECK(back.process().Running());
    CLOSE_BOX_AND_WAIT(box);
  };
  SUBCASE("the later one in front") { check(later, earlier); }
  SUBCASE("the earlier one in front") { check(earlier, later); }
  END(vornik);
}

TEST_CASE("a window titled like the executable name does not draw the termination") {
  Vornik vornik = Vornik::LaunchReady();
  const std::string name = "fg_named.exe";
  // The third argument is the window title: this bystander shows a window titled exactly like the
  // target's executable name, so a search by title would find it first.
  Target titledLikeIt = Target::Launch(NewCaseFolder(), "bystander.exe", name);
  REQUIRE(titledLikeIt.WaitForeground());
  // The decoy must really be findable by that title, or the case would prove nothing.
  REQUIRE(FindWindowA(nullptr, name.c_str()) != nullptr);
  Target target = Target::Launch(NewCaseFolder(), name);
  REQUIRE(target.WaitForeground());

  MessageBoxInfo box = FORCE_STOP_SUCCEEDS(vornik, target, name);
  CHECK(titledLikeIt.process().Running());
  CLOSE_BOX_AND_WAIT(box);
  END(vornik);
}

TEST_CASE("with no foreground window the failure box shows and nothing is terminated") {
  Vornik vornik = Vornik::LaunchReady();
  Target bystander = Target::Launch(NewCaseFolder(), "bystander.exe");
  REQUIRE(bystander.WaitForeground());
  // The foreground program ends on its own: it leaves no foreground window.
  Target gone = Target::Launch(NewCaseFolder(), "gone.exe");
  REQUIRE(gone.WaitForeground());
  // Killing the program that owns the foreground window leaves no foreground window behind.
  gone.process().Kill();
  REQUIRE(WaitUntil([] { return GetForegroundWindow() == nullptr; }));

  vornik.PostHotkey(kForceStopId);
  MessageBoxInfo box = WAIT_VORNIK_BOX(vornik);
  CHECK(box.title == expected::kFailureTitle);
  // With no foreground window the owning process id is 0, so the failure box names whatever the
  // process list shows for id 0.
  CHECK(box.text == FailureText(ListedNameOfIdZero()));
  CHECK(bystander.process().Running());
  CHECK(vornik.process().Running());
  CLOSE_BOX_AND_WAIT(box);
  CHECK(bystander.process().Running());
  END(vornik);
}

TEST_CASE("a second press while the first box is open runs a nested force stop") {
  Vornik vornik = Vornik::LaunchReady();
  Target first = Target::Launch(NewCaseFolder(), "first.exe");
  REQUIRE(first.WaitForeground());
  MessageBoxInfo outer = FORCE_STOP_SUCCEEDS(vornik, first, "first.exe");

  Target second = Target::Launch(NewCaseFolder(), "second.exe");
  REQUIRE(second.WaitForeground());
  // The outer box is still open, so it is excluded when looking for the inner one.
  MessageBoxInfo inner = FORCE_STOP_SUCCEEDS(vornik, second, "second.exe", outer.window);
  CHECK(IsWindow(outer.window));

  // The inner box closes first; the outer one is still waiting.
  CLOSE_BOX_AND_WAIT(inner);
  // Once all posted messages are handled, only the outer box may still be open: it was waiting
  // beneath the inner one's loop.
  auto open = vornik.HandledAllPosted();
  REQUIRE(open.has_value());
  REQUIRE(open->size() == 1);
  CHECK(open->front().window == outer.window);
  CLOSE_BOX_AND_WAIT(outer);
  END(vornik);
}

TEST_CASE("with its own result box in front, Vornik terminates itself with code 0") {
  Vornik vornik = Vornik::LaunchReady();
  Target target = Target::Launch(NewCaseFolder(), "target.exe");
  REQUIRE(target.WaitForeground());
  vornik.PostHotkey(kForceStopId);
  MessageBoxInfo box = WAIT_VORNIK_BOX(vornik);
  REQUIRE(WaitUntil([&] { return GetForegroundWindow() == box.window; }));

  // Vornik's own box is now in front, so the second press targets Vornik itself; the process
  // exits, so no box is closed and END is not called.
  vornik.PostHotkey(kForceStopId);
  REQUIRE(vornik.process().WaitExit());
  CHECK(vornik.process().ExitCode() == 0);
}

namespace {

// frame_target.exe copied under `exeName` into a folder of its own and
// started with `mode` (see target_protocol.h).
Process StartFrameTarget(const std::string& exeName, const std::string& mode) {
  // Each call makes a new case folder, so the host and the hosted app never share a folder.
  return Process::Start(CopyFileTo(TestBinDir() + "\\frame_target.exe", NewCaseFolder(), exeName),
                        mode);
}

// The app window of `app` inside `frame`, once it is there.
HWND WaitAppWindowIn(HWND frame, DWORD app) {
  HWND found = nullptr;
  // The last child of the app window class owned by `app` is kept; when the wait runs out `found`
  // stays null, which the callers REQUIRE against.
  WaitUntil([&] {
    for (HWND child = FindWindowExA(frame, nullptr, kHostedAppWindowClass, nullptr); child;
         child = FindWindowExA(frame, child, kHostedAppWindowClass, nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(child, &owner);
      if (owner == app) found = child;
    }
    return found != nullptr;
  });
  return found;
}

}  // namespace

TEST_CASE("a store app's frame in front: the app inside it ends, not the frame host") {
  Vornik vornik = Vornik::LaunchReady();
  const std::string hostName = "ApplicationFrameHost.exe";
  struct Case {
    const char* what;
    const char* frameMode;
    bool appProcess;  // an app window of another process inside the frame
  };
  const Case cases[] = {
      {"the app's window belongs to another process", kFrameMode, true},
      {"no app window inside: the frame's own process", kFrameMode, false},
      {"the window inside is the frame host's own", kFrameWithOwnAppMode, false},
  };
  for (const Case& c : cases) {
    CAPTURE(std::string(c.what));
    Process host = StartFrameTarget(hostName, c.frameMode);
    HWND frame = nullptr;
    REQUIRE(WaitUntil([&] {
      // The frame is the first window of the frame class owned by the host process.
      auto frames = WindowsOf(host.Id(), kFrameWindowClass);
      frame = frames.empty() ? nullptr : frames.front();
      return frame != nullptr;
    }));
    Process app;
    if (c.appProcess) {
      // The frame's handle goes on the command line as a decimal number, so that the hosted app
      // can put its window inside that frame.
      app = StartFrameTarget("hosted_app.exe",
                             std::string(kHostedAppMode) + " " +
                                 std::to_string(reinterpret_cast<std::uintptr_t>(frame)));
      REQUIRE(WaitAppWindowIn(frame, app.Id()) != nullptr);
    }
    // Only when another process owns the window inside the frame does that process end; in both
    // other modes the host itself is the one expected to end.
    Process& ends = c.appProcess ? app : host;
    REQUIRE(BringWindowToFront(frame));
    vornik.PostHotkey(kForceStopId);
    MessageBoxInfo box = WAIT_VORNIK_BOX(vornik);
    CHECK(box.title == expected::kSuccessTitle);
    CHECK(box.text == SuccessText(c.appProcess ? "hosted_app.exe" : hostName));
    REQUIRE(ends.WaitExit());
    CHECK(ends.ExitCode() == 0);
    // The host must survive only when the app is a process of its own.
    if (c.appProcess) CHECK(host.Running());
    CLOSE_BOX_AND_WAIT(box);
  }
  QUIT(vornik);
}

TEST_CASE("a real Control+Windows+Delete keystroke terminates the focused program") {
  Vornik vornik = Vornik::LaunchReady();
  const std::string title = "vornik-forcestop-keystroke";
  Target target = Target::Launch(NewCaseFolder(), "typed.exe", title);
  REQUIRE(target.WaitForeground());

  MessageBoxInfo box = FORCE_STOP_SUCCEEDS(vornik, target, "typed.exe", nullptr,
                                          [&] { TypeKeysTo(title, "ctrl+super+Delete"); });
  CLOSE_BOX_AND_WAIT(box);
  END(vornik);
}

