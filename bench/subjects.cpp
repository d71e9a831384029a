/*
 * Finds the programs the benchmark compares and runs them one at a time. PrepareSubjects fills a
 * Subjects from the test bin folder and the product's bin folder. It copies each Vornik build into
 * a folder of its own beside a config.ini, and starts one empty 32-bit program to learn whether
 * that bitness runs here. Running starts a Subject and waits for its ready event. It then finds
 * the window that PostForceStop and Exit post WM_HOTKEY to, so no real key press is needed. Fail
 * and Progress write to stderr, leaving stdout to the report.
 */
#include "subjects.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "common/ids.h"
#include "forcestop/hotkeys.h"
#include "timing.h"

namespace bench {

namespace ids = vornik::ids;

void Fail(const std::string& why) {
  std::fprintf(stderr, "vornik_bench: %s\n", why.c_str());
  std::exit(1);
}

void Progress(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

namespace {

constexpr char kFloorWindowClass[] = "VornikBenchFloor";
constexpr const char* kBitsLabel[kBitnesses] = {"64-bit", "32-bit"};

std::string FullPath(const std::string& path) {
  char full[MAX_PATH] = {};
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  // GetFullPathNameA returns 0 on failure and more than the buffer when it is too small; in both
  // cases the path is used as given.
  return length > 0 && length < sizeof full ? std::string(full, length) : path;
}

// A copy of the built exe in a folder of its own, with the result box off.
std::string PlaceVornik(const std::string& built, const char* folderName) {
  const std::string root = "C:\\vornik-bench";
  const std::string folder = root + "\\" + folderName;
  // Creating a folder that already exists fails; that result is ignored, and only the copy below
  // is checked.
  CreateDirectoryA(root.c_str(), nullptr);
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string exe = folder + "\\Vornik.exe";
  // FALSE lets the copy replace the one from an earlier run.
  if (!CopyFileA(built.c_str(), exe.c_str(), FALSE)) Fail("cannot copy " + built + " to " + folder);
  test::WriteFileBytes(folder + "\\config.ini", "[enforce stop]\r\n\xB5\xAF\xBF\xF2=0\r\n");  // 弹框=0
  return exe;
}

Subject BenchProgram(const std::string& name, const std::string& exe, const std::string& event,
                     const char* hotkeyWindow, const std::string& arguments = "") {
  // Each subject gets an event of its own, for example "floor-64-bit" gives
  // "VornikBenchReady-floor-64-bit". The name goes first on the command line, with any step
  // letters after it as a second word.
  const std::string readyEvent = "VornikBenchReady-" + event;
  return Subject{name, exe, readyEvent,
                 readyEvent + (arguments.empty() ? "" : " " + arguments), hotkeyWindow};
}

// The floor's steps added one at a time, in start-up's order.
std::vector<Subject> FloorSteps(const std::string& exe, const std::string& bits) {
  const struct {
    const char* steps;
    const char* name;
  } kSteps[] = {{"", "a hidden window"},
                {"o", "+ OleInitialize"},
                {"oc", "+ the clip's thread"},
                {"och", "+ two hotkeys"},
                {"ocht", "+ a tray icon"}};
  std::vector<Subject> subjects;
  for (const auto& step : kSteps) {
    // An empty second word would mean all steps: "-" stands for none.
    const std::string arguments = *step.steps ? step.steps : "-";
    // Each step has its own event, such as the one ending "-oc", so one step's ready event is
    // never taken for another's.
    subjects.push_back(BenchProgram(step.name, exe, "floor-" + bits + "-" + arguments,
                                    kFloorWindowClass, arguments));
  }
  return subjects;
}

}  // namespace

Subjects PrepareSubjects() {
  const std::string bin = test::TestBinDir();
  // The 32-bit programs are taken from the product's bin folder, two levels above the test bin
  // folder.
  const std::string productBin = FullPath(bin + "\\..\\..\\product\\bin");
  const std::string binOf[kBitnesses] = {bin, productBin};
  Subjects subjects;
  for (int b = 0; b < kBitnesses; ++b) {
    const std::string bits = kBitsLabel[b];
    subjects.builtVornik[b] = binOf[b] + "\\Vornik.exe";
    // Vornik's exe is left empty here and set by PlaceVornik below. Its ready event is the
    // single-instance event, which is what IsVornik tests for.
    subjects.vornik[b] = Subject{b == k64 ? "Vornik, 64-bit build" : "Vornik, 32-bit product",
                                 "", ids::kSingleInstanceEventName, "", ids::kMainWindowClass};
    subjects.floor[b] = BenchProgram("design floor, " + bits, binOf[b] + "\\bench_floor.exe",
                                     "floor-" + bits, kFloorWindowClass);
    subjects.empty[b] = BenchProgram("empty program, " + bits, binOf[b] + "\\bench_empty.exe",
                                     "empty-" + bits, nullptr);
    // The steps run the floor's own exe, with the step letters as arguments.
    subjects.floorSteps[b] = FloorSteps(subjects.floor[b].exe, bits);
  }
  subjects.idleExe = bin + "\\bench_idle.exe";
  subjects.targetExe = test::BuiltTargetPath();

  // The 64-bit copy is made in every case, and Fail ends the run when it cannot be made.
  subjects.vornik[k64].exe = PlaceVornik(subjects.builtVornik[k64], "x64");
  // A machine that refuses 32-bit programs says so; the product's rows are
  // then missing, not faked.
  if (!test::FileExists(subjects.builtVornik[k32]) ||
      !test::FileExists(subjects.floor[k32].exe) || !test::FileExists(subjects.empty[k32].exe)) {
    subjects.no32Reason = "the 32-bit programs are not built (build/product)";
    Progress("%s: the product's rows are skipped", subjects.no32Reason.c_str());
    return subjects;
  }
  subjects.vornik[k32].exe = PlaceVornik(subjects.builtVornik[k32], "x86");
  Running probe;
  // The probe is the 32-bit empty program. Running ends it on destruction if it still runs.
  subjects.has32 = probe.Start(subjects.empty[k32]) >= 0;
  if (!subjects.has32) {
    subjects.no32Reason = "a 32-bit program does not start under this Wine (is wine32 installed?)";
    Progress("%s: the product's rows are skipped", subjects.no32Reason.c_str());
  }
  return subjects;
}

bool Subject::IsVornik() const { return readyEvent == ids::kSingleInstanceEventName; }

double Running::Start(const Subject& subject) {
  // The clock starts before the process is created, so creation counts toward the start-up time.
  const double start = NowMs();
  process_ = test::Process::Start(subject.exe, subject.commandLine);
  if (!process_.Handle()) return -1;
  if (!PollUntil([&] { return NamedEventExists(subject.readyEvent); }, test::kWait)) return -1;
  // Taken before the window search, so finding the window is not part of the figure.
  const double elapsed = NowMs() - start;
  if (subject.hotkeyWindow) {
    const std::vector<HWND> windows = test::WindowsOf(process_.Id(), subject.hotkeyWindow);
    // A ready program without a window of the expected class counts as not started, because its
    // hotkeys could not be posted.
    if (windows.empty()) return -1;
    window_ = windows.front();
  }
  return elapsed;
}

void Running::PostHotkey(std::int32_t id, UINT key) const {
  // Built as the system sends a registered hotkey: wParam is the id, the low word of lParam the
  // modifiers, the high word the key.
  PostMessageA(window_, WM_HOTKEY, static_cast<WPARAM>(id),
               MAKELPARAM(vornik::kHotkeyModifiers, key));
}

void Running::PostForceStop() const { PostHotkey(ids::kFirstHotkeyId, vornik::kForceStopKey); }

double Running::Exit() {
  const double start = NowMs();
  // The exit hotkey's id is the one after the force stop's.
  PostHotkey(ids::kFirstHotkeyId + 1, vornik::kExitKey);
  const bool gone = PumpWait(process_.Handle(), test::kWait);
  const double elapsed = NowMs() - start;
  // Killed either way, so a program that ignored the hotkey does not run on into the next start.
  process_.Kill();
  return gone ? elapsed : -1;
}

bool NamedEventExists(const std::string& name) {
  // Opened and closed at once: holding it would keep the event alive.
  vornik::UniqueHandle event(OpenEventA(SYNCHRONIZE, FALSE, name.c_str()));
  return static_cast<bool>(event);
}

DWORD ForegroundProcessId() {
  HWND window = GetForegroundWindow();
  DWORD pid = 0;
  // With no foreground window the result stays 0.
  if (window) GetWindowThreadProcessId(window, &pid);
  return pid;
}

bool HotkeyHeld(UINT modifiers, UINT key) {
  constexpr int kProbeId = 0xB00;
  // Registered on this thread with no window. Any failure to register is taken as held.
  if (!RegisterHotKey(nullptr, kProbeId, modifiers, key)) return true;
  // Released at once, so the probe does not itself hold the combination at the next check.
  UnregisterHotKey(nullptr, kProbeId);
  return false;
}

}  // namespace bench
