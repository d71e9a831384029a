/*
 * Times force stops. KillOnce starts a fresh target, waits until its window is in front, fires a
 * trigger and measures until the target's handle is signalled. MeasureForceStop gives each hotkey
 * program a posted row and a keys row, and adds two rows for the direct kills. Each program's pair
 * runs in a group that starts the program, runs both blocks through RunPair and ends it. The
 * groups rotate over the rounds.
 */
#include "force_stop.h"

#include "timing.h"

namespace bench {

namespace {

// How long a target may take to go before the press counts as failed.
constexpr DWORD kKillTimeoutMs = test::kWait / 5;
// After the target is in front, before the trigger.
constexpr DWORD kSettleMs = 20;

// A real Control+Windows+Delete, as the keyboard would give it.
vornik::UniqueHandle PressForceStopKeys(DWORD) {
  // Control, Windows and Delete go down in that order and come up in reverse. Each key carries its
  // scan code as well as its virtual key.
  INPUT inputs[6] = {};
  const auto key = [](INPUT& input, WORD vk, DWORD flags) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
  };
  key(inputs[0], VK_CONTROL, 0);
  key(inputs[1], VK_LWIN, KEYEVENTF_EXTENDEDKEY);
  key(inputs[2], VK_DELETE, KEYEVENTF_EXTENDEDKEY);
  key(inputs[3], VK_DELETE, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
  key(inputs[4], VK_LWIN, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
  key(inputs[5], VK_CONTROL, KEYEVENTF_KEYUP);
  SendInput(6, inputs, sizeof(INPUT));
  return {};
}

vornik::UniqueHandle BareKill(DWORD target) {
  // If the target cannot be opened, nothing is terminated, and KillOnce counts the run as failed
  // once its timeout passes.
  vornik::UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, target));
  if (process) TerminateProcess(process.get(), 0);
  return {};
}

// Wine's own command-line kill, its output thrown away.
vornik::UniqueHandle StartTaskkill(DWORD target) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  // Inheritable, so the child can use it as its standard handles. It is closed when this function
  // returns, after the child has inherited its own copy.
  vornik::UniqueHandle nul(CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                       0, nullptr));
  std::string line = "taskkill.exe /F /PID " + std::to_string(target);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nul.get();
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &info)) {
    return {};
  }
  CloseHandle(info.hThread);
  // The process handle is returned so that KillOnce waits for taskkill to end after the timing,
  // not inside it.
  return vornik::UniqueHandle(info.hProcess);
}

// Runs `runs` kills into the row; `afterRun`, if given, after each.
void RunBlock(const Subjects& subjects, LatencyRow& row, int runs, const Trigger& trigger,
              const std::function<void()>& afterRun = nullptr) {
  for (int i = 0; i < runs; ++i) {
    const std::optional<double> elapsed = KillOnce(subjects, trigger);
    // afterRun comes before the miss check, so a result box is closed even after a failed run.
    if (afterRun) afterRun();
    if (!elapsed) {
      // A tool that misses once will miss again: count the rest of the block
      // as failed rather than wait out every timeout.
      row.failed += runs - i;
      return;
    }
    row.sample.push_back(*elapsed);
  }
}

// Runs two rows' blocks, in an order that alternates with the round.
void RunPair(const Subjects& subjects, int round, int block, LatencyRow& first,
             const Trigger& firstTrigger, LatencyRow& second, const Trigger& secondTrigger,
             const std::function<void()>& afterRun = nullptr) {
  if (round % 2 == 0) {
    RunBlock(subjects, first, block, firstTrigger, afterRun);
    RunBlock(subjects, second, block, secondTrigger, afterRun);
  } else {
    RunBlock(subjects, second, block, secondTrigger, afterRun);
    RunBlock(subjects, first, block, firstTrigger, afterRun);
  }
}

}  // namespace

void ResultBoxCloser::operator()() {
  std::vector<test::MessageBoxInfo> boxes;
  if (!showsBoxes_.has_value() || *showsBoxes_) {
    // The list from the last poll is kept. The poll ends early once any box of the process is
    // found.
    PollUntil([&] { return !(boxes = test::MessageBoxesOf(pid_)).empty(); }, test::kWait / 15);
    // Learnt on the first call only. If no box came then, later calls skip the wait and close
    // nothing.
    if (!showsBoxes_.has_value()) showsBoxes_ = !boxes.empty();
  }
  for (const test::MessageBoxInfo& box : boxes) test::CloseMessageBoxAndWait(box.window);
  closed_ += static_cast<int>(boxes.size());
}

std::optional<double> KillOnce(const Subjects& subjects, const Trigger& trigger) {
  test::Process target = test::Process::Start(subjects.targetExe);
  if (!target.Handle()) return std::nullopt;
  // A target that never comes to the front is a failed run with no time, like one that fails to
  // start.
  if (!PollUntil([&] { return ForegroundProcessId() == target.Id(); }, test::kWait)) {
    return std::nullopt;
  }
  test::PumpFor(kSettleMs);
  const double start = NowMs();
  // The clock starts before the trigger, so a helper's start-up is counted. It stops when the
  // target is gone or the timeout passes.
  vornik::UniqueHandle helper = trigger(target.Id());
  const bool gone = PumpWait(target.Handle(), kKillTimeoutMs);
  const double elapsed = NowMs() - start;
  if (helper) PumpWait(helper.get(), test::kWait);
  if (!gone) return std::nullopt;
  return elapsed;
}

LatencyResult MeasureForceStop(const Subjects& subjects, const Options& options,
                               int extraProcesses, std::vector<double> (&exits)[kBitnesses]) {
  LatencyResult result;
  result.extraProcesses = extraProcesses;
  // The hotkey programs: Vornik and the floor, in each bitness that runs.
  std::vector<const Subject*> programs;
  const auto addProgram = [&](const Subject& program, int bits) {
    programs.push_back(&program);
    for (const char* trigger : {kPostedTrigger, kKeysTrigger}) {
      LatencyRow row;
      row.program = program.name;
      row.trigger = trigger;
      row.isVornik = program.IsVornik();
      row.bits = bits;
      result.rows.push_back(row);
    }
  };
  for (int b = 0; b < subjects.Bitnesses(); ++b) addProgram(subjects.vornik[b], b);
  for (int b = 0; b < subjects.Bitnesses(); ++b) addProgram(subjects.floor[b], b);
  // Index of the first direct-kill row. Hotkey program p owns rows 2p (posted) and 2p + 1 (keys),
  // in the order addProgram pushed them.
  const std::size_t direct = result.rows.size();
  for (const char* name : {"bare OpenProcess+TerminateProcess", "taskkill /F /PID"}) {
    LatencyRow row;
    row.program = name;
    result.rows.push_back(row);
  }

  // One group per hotkey program, started for its two blocks (only one can
  // hold the hotkey), and one for the direct kills.
  std::vector<std::function<void(int)>> groups;
  for (std::size_t p = 0; p < programs.size(); ++p) {
    groups.push_back([&, p](int round) {
      const Subject& subject = *programs[p];
      Running program;
      if (program.Start(subject) < 0) Fail(subject.name + " did not start");
      const Trigger posted = [&](DWORD) {
        program.PostForceStop();
        return vornik::UniqueHandle();
      };
      ResultBoxCloser boxCloser(program.process().Id());
      std::function<void()> closeBoxes;
      // A reference, so the calls reach this boxCloser and Closed() below sees their count. The
      // floor gets no closer.
      if (subject.IsVornik()) closeBoxes = std::ref(boxCloser);
      RunPair(subjects, round, options.block, result.rows[2 * p], posted, result.rows[2 * p + 1],
              PressForceStopKeys, closeBoxes);
      result.resultBoxes += boxCloser.Closed();
      const double exit = program.Exit();
      const LatencyRow& row = result.rows[2 * p];
      // Only the exit that ends each Vornik group is kept, and only when it was measured.
      if (row.isVornik && exit >= 0) exits[row.bits].push_back(exit);
    });
  }
  groups.push_back([&](int round) {
    RunPair(subjects, round, options.block, result.rows[direct], BareKill, result.rows[direct + 1],
            StartTaskkill);
  });

  // Rounded up, and every round runs a full block per row. Runs 10 with block 3 give 4 rounds and
  // 12 runs per row.
  const int rounds = (options.runs + options.block - 1) / options.block;
  for (int round = 0; round < rounds; ++round) {
    Progress("  force stop, %d extra processes: round %d of %d", extraProcesses, round + 1,
             rounds);
    for (std::size_t g = 0; g < groups.size(); ++g) groups[(round + g) % groups.size()](round);
  }
  return result;
}

std::vector<test::Process> StartIdleProcesses(const Subjects& subjects, int count) {
  const char kStarted[] = "VornikBenchIdleStarted";
  // Starts at zero. Each idle process adds one and each wait below takes one, so the second loop
  // ends once all count have counted in.
  vornik::UniqueHandle started(CreateSemaphoreA(nullptr, 0, count, kStarted));
  std::vector<test::Process> processes;
  for (int i = 0; i < count; ++i) {
    processes.push_back(test::Process::Start(subjects.idleExe, kStarted));
    if (!processes.back().Handle()) Fail("cannot start an idle process");
  }
  for (int i = 0; i < count; ++i) {
    if (!PumpWait(started.get(), test::kWait)) Fail("the idle processes did not start");
  }
  return processes;
}

}  // namespace bench
