// The force stop's parts checked inside the process: the ghost-window seam
// (the test's own windows stand in for the system's), the process utilities,
// and the action with the show-result switch off.
#include <doctest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "common/process_state.h"
#include "expected_values.h"
#include "driver.h"
#include "forcestop/force_stop.h"
#include "forcestop/foreground.h"
#include "forcestop/process_lookup.h"
#include "target_protocol.h"

using namespace vornik;

namespace {

HWND WindowOfClass(const char* className) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = className;
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, nullptr, nullptr,
                         windowClass.hInstance, nullptr);
}

// A stand-in for user32's lookup: records its calls, answers `hungAnswer`.
std::vector<HWND> ghostsAsked;
HWND hungAnswer = nullptr;

HWND WINAPI FakeHungWindowFromGhost(HWND ghost) {
  ghostsAsked.push_back(ghost);
  return hungAnswer;
}

}  // namespace

TEST_CASE("a ghost window is resolved to the hung window it stands for, nothing else is") {
  HWND ghost = WindowOfClass("Ghost");
  HWND hung = WindowOfClass("VornikTestHung");
  HWND ghostLike = WindowOfClass("Ghostly");
  REQUIRE(ghost != nullptr);
  REQUIRE(hung != nullptr);
  REQUIRE(ghostLike != nullptr);

  struct Case {
    const char* what;
    HWND window;
    bool withLookup;
    HWND answer;
    HWND expected;
    bool asked;
  };
  const Case cases[] = {
      {"ghost, resolved", ghost, true, hung, hung, true},
      {"ghost, lookup finds nothing", ghost, true, nullptr, ghost, true},
      {"ghost, lookup absent", ghost, false, hung, ghost, false},
      {"ordinary window", hung, true, ghost, hung, false},
      {"class that only begins like it", ghostLike, true, hung, ghostLike, false},
      {"no foreground window", nullptr, true, hung, nullptr, false},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    ghostsAsked.clear();
    hungAnswer = c.answer;
    CHECK(ResolveGhostWindow(c.window, c.withLookup ? FakeHungWindowFromGhost : nullptr) ==
          c.expected);
    CHECK(ghostsAsked == (c.asked ? std::vector<HWND>{c.window} : std::vector<HWND>{}));
  }
  DestroyWindow(ghost);
  DestroyWindow(hung);
  DestroyWindow(ghostLike);
}

namespace {

// A window of `className` of this process, a child of `parent` when given.
HWND ChildOfClass(const char* className, HWND parent) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = className;
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, className, "", WS_CHILD, 0, 0, 10, 10, parent, nullptr,
                         windowClass.hInstance, nullptr);
}

// The app's window of another process (frame_target.exe), inside `frame`.
struct AppInside {
  explicit AppInside(HWND frame)
      : process(test::Process::Start(test::TestBinDir() + "\\frame_target.exe",
                                     std::string(test::kHostedAppMode) + " " +
                                         std::to_string(reinterpret_cast<std::uintptr_t>(frame)))) {
    test::WaitUntil([&] {
      window = FindWindowExA(frame, nullptr, test::kHostedAppWindowClass, nullptr);
      return window != nullptr;
    });
  }
  test::Process process;
  HWND window = nullptr;
};

}  // namespace

TEST_CASE("a store app's frame is resolved to the app's window of another process inside it") {
  HWND frame = WindowOfClass(test::kFrameWindowClass);
  HWND ownFrame = WindowOfClass(test::kFrameWindowClass);
  HWND otherTopLevel = WindowOfClass("VornikTestNotAFrame");
  REQUIRE(frame != nullptr);
  REQUIRE(ownFrame != nullptr);
  REQUIRE(otherTopLevel != nullptr);
  REQUIRE(ChildOfClass(test::kHostedAppWindowClass, ownFrame) != nullptr);
  HWND emptyFrame = WindowOfClass(test::kFrameWindowClass);
  REQUIRE(emptyFrame != nullptr);
  AppInside app(frame);
  REQUIRE(app.window != nullptr);
  AppInside appInOther(otherTopLevel);
  REQUIRE(appInOther.window != nullptr);

  struct Case {
    const char* what;
    HWND window;
    HWND expected;
  };
  const Case cases[] = {
      {"the app's window belongs to another process", frame, app.window},
      {"the window inside is the frame's own", ownFrame, ownFrame},
      {"nothing inside", emptyFrame, emptyFrame},
      {"not a frame", otherTopLevel, otherTopLevel},
      {"no foreground window", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    CAPTURE(std::string(c.what));
    CHECK(ResolveFrameWindow(c.window) == c.expected);
  }
  for (HWND window : {frame, ownFrame, emptyFrame, otherTopLevel}) DestroyWindow(window);
}

TEST_CASE("ExeNameOfProcess gives the bare executable name, empty once the process is gone") {
  char ownPath[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, ownPath, sizeof ownPath);
  const std::string ownName = std::string(ownPath).substr(std::string(ownPath).rfind('\\') + 1);
  CHECK(ExeNameOfProcess(GetCurrentProcessId()) == ownName);

  // A GBK name ("目标程序.exe") comes back byte for byte.
  const std::string gbkName = "目标程序.exe";
  test::Target target = test::Target::Launch(test::NewCaseFolder(), gbkName);
  REQUIRE(target.WaitWindow() != nullptr);
  const DWORD id = target.process().Id();
  CHECK(ExeNameOfProcess(id) == gbkName);

  // The handle we hold keeps the id from being reused.
  target.process().Kill();
  CHECK(ExeNameOfProcess(id).empty());
}

namespace {

BOOL WINAPI FailingImagePathQuery(HANDLE, DWORD, LPSTR, PDWORD) { return FALSE; }

// A GBK path whose folder and file names hold 乗 (81 5C), a trail byte that
// looks like a backslash.
BOOL WINAPI GbkImagePathQuery(HANDLE, DWORD, LPSTR path, PDWORD size) {
  const char gbkPath[] = "C:\\乗\\乗.exe";
  lstrcpynA(path, gbkPath, static_cast<int>(*size));
  *size = sizeof gbkPath - 1;
  return TRUE;
}

// A stand-in for OpenProcess that plays out, call by call, what may happen to
// the process between the reading of its window and the open.
enum class Open {
  kPass,      // the process is there: it is opened
  kEnded,     // it has ended: the open fails as for an id nobody has
  kDenied,    // it has rights we lack
  kPassedOn,  // it ends (its window with it) and its id is the successor's
};
std::vector<Open> opens;  // one per call, in order; kPass once they run out
HWND passedOnWindow = nullptr;
DWORD successorId = 0;
std::vector<DWORD> accessesAsked;

HANDLE WINAPI ScriptedOpenProcess(DWORD access, BOOL inherit, DWORD processId) {
  accessesAsked.push_back(access);
  const Open next = opens.empty() ? Open::kPass : opens.front();
  if (!opens.empty()) opens.erase(opens.begin());
  switch (next) {
    case Open::kEnded:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    case Open::kDenied:
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    case Open::kPassedOn:
      // Synchronous: the window is gone when the send returns.
      SendMessageA(passedOnWindow, WM_CLOSE, 0, 0);
      return OpenProcess(access, inherit, successorId);
    case Open::kPass:
      break;
  }
  return OpenProcess(access, inherit, processId);
}

ProcessCalls Scripted(std::vector<Open> script) {
  opens = std::move(script);
  accessesAsked.clear();
  ProcessCalls calls;
  calls.openProcess = ScriptedOpenProcess;
  return calls;
}

// A target and a namesake in folders of their own, both with their windows up.
struct TwoTargets {
  test::Target target = test::Target::Launch(test::NewCaseFolder(), "目标程序.exe");
  test::Target namesake = test::Target::Launch(test::NewCaseFolder(), "目标程序.exe");
  HWND targetWindow = target.WaitWindow();
  HWND namesakeWindow = namesake.WaitWindow();
};

}  // namespace

TEST_CASE("TerminateNamedProcess names the process from its own image path and ends it") {
  struct Case {
    const char* what;
    ImagePathQuery query;
    const char* expectedName;  // null: the executable's own name
  };
  const Case cases[] = {
      {"the system's query", QueryFullProcessImageNameA, nullptr},
      {"a query that fails: the process list names it", FailingImagePathQuery, nullptr},
      {"a GBK path is cut at its real last backslash", GbkImagePathQuery, "乗.exe"},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    TwoTargets two;
    REQUIRE(two.targetWindow != nullptr);
    REQUIRE(two.namesakeWindow != nullptr);

    ProcessCalls calls;
    calls.queryImagePath = c.query;
    const Termination termination =
        TerminateNamedProcess(two.targetWindow, two.target.process().Id(), calls);
    CHECK(termination.name == (c.expectedName ? c.expectedName : "目标程序.exe"));
    CHECK(termination.result == 1);
    REQUIRE(two.target.process().WaitExit());
    CHECK(two.target.process().ExitCode() == 0);
    CHECK(two.namesake.process().Running());
  }
}

// Wine does not hand a freed id to a new process on demand. Its stand-ins: an
// open that closes the target's window and opens its namesake instead, as if
// the target had ended and its id had gone to the namesake; a window that
// another process owns, or one destroyed; an open that fails as for an ended
// process while the id is still listed for a live one.
TEST_CASE("a process id that may have passed to another process is never terminated") {
  TwoTargets two;
  REQUIRE(two.targetWindow != nullptr);
  REQUIRE(two.namesakeWindow != nullptr);
  const DWORD targetId = two.target.process().Id();
  passedOnWindow = two.targetWindow;
  successorId = two.namesake.process().Id();
  // A window that has been destroyed, as the window of an ended process is.
  HWND gone = WindowOfClass("VornikTestGone");
  DestroyWindow(gone);

  struct Case {
    const char* what;
    HWND window;
    std::vector<Open> opens;
    std::size_t expectedOpens;
  };
  const Case cases[] = {
      {"the window belongs to another process", two.namesakeWindow, {}, 1},
      {"the window is gone", gone, {}, 1},
      {"refused, and the window belongs to another process", two.namesakeWindow,
       {Open::kDenied}, 1},
      {"the open fails as for a process that has ended: the list is not read",
       two.targetWindow, {Open::kEnded}, 1},
      // Last: these close the target's window.
      {"refused, then the id passes on before the open for termination", two.targetWindow,
       {Open::kDenied, Open::kPassedOn}, 2},
      {"the id passes on before the open", two.targetWindow, {Open::kPassedOn}, 1},
  };
  for (const Case& c : cases) {
    const std::string what = c.what;
    CAPTURE(what);
    const Termination termination = TerminateNamedProcess(c.window, targetId, Scripted(c.opens));
    CHECK(termination.name.empty());
    CHECK(termination.result == 0);
    CHECK(accessesAsked.size() == c.expectedOpens);
    CHECK(two.namesake.process().Running());
  }
  // The target ended by its window's close, not by a termination.
  REQUIRE(two.target.process().WaitExit());
  CHECK(two.target.process().ExitCode() == test::kTargetOwnExitCode);
}

TEST_CASE("a process that refuses the query is named from the process list, opened again and ended") {
  constexpr DWORD kFullAccess = PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE;
  SUBCASE("it can be terminated: it ends, named") {
    TwoTargets two;
    REQUIRE(two.targetWindow != nullptr);
    const Termination termination = TerminateNamedProcess(
        two.targetWindow, two.target.process().Id(), Scripted({Open::kDenied}));
    CHECK(termination.name == "目标程序.exe");
    CHECK(termination.result == 1);
    CHECK(accessesAsked == std::vector<DWORD>{kFullAccess, PROCESS_TERMINATE});
    REQUIRE(two.target.process().WaitExit());
    CHECK(two.target.process().ExitCode() == 0);
    CHECK(two.namesake.process().Running());
  }
  SUBCASE("it cannot be terminated either: the failure names it") {
    TwoTargets two;
    REQUIRE(two.targetWindow != nullptr);
    const Termination termination = TerminateNamedProcess(
        two.targetWindow, two.target.process().Id(), Scripted({Open::kDenied, Open::kDenied}));
    CHECK(termination.name == "目标程序.exe");
    CHECK(termination.result == 0);
    CHECK(two.target.process().Running());
  }
}

TEST_CASE("TerminateNamedProcess leaves a process that has ended, and id 0, unnamed and alone") {
  test::Target target = test::Target::Launch(test::NewCaseFolder(), "ended.exe");
  HWND window = target.WaitWindow();
  REQUIRE(window != nullptr);
  const DWORD id = target.process().Id();
  // The handle we hold keeps the ended process's object and its id alive.
  target.process().Kill();

  const Termination ended = TerminateNamedProcess(window, id);
  CHECK(ended.name.empty());
  CHECK(ended.result == 0);

  const Termination none = TerminateNamedProcess(nullptr, 0);
  CHECK(none.name == ExeNameOfProcess(0));
  CHECK(none.result == 0);
}

TEST_CASE("with the show-result switch off the force stop runs in full and shows no box") {
  REQUIRE(CreateMainWindow(GetModuleHandleA(nullptr)) != nullptr);
  SetItemChecked(MenuItem::ShowResultSwitch, 0);
  LastResultTitle.clear();
  LastResultIcon = 0;

  test::Target target = test::Target::Launch(test::NewCaseFolder(), "quiet.exe");
  REQUIRE(target.WaitForeground());
  ForceStopResponse();  // would wait for the box if it showed one
  REQUIRE(target.process().WaitExit());
  CHECK(target.process().ExitCode() == 0);
  CHECK(LastResultTitle == expected::kSuccessTitle);
  CHECK(LastResultIcon == 64);
  CHECK(test::MessageBoxesOf(GetCurrentProcessId()).empty());
}
