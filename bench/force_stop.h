// Force stop: from the trigger until the target's process handle is
// signalled. The target (the tests' fg_target.exe) is a fresh process each
// time, with a window it has made the foreground window. Each hotkey program
// (Vornik and the floor, both bitnesses) is triggered by a posted WM_HOTKEY
// and by a real Control+Windows+Delete; beside them, the benchmark's own
// OpenProcess + TerminateProcess and Wine's taskkill.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "options.h"
#include "subjects.h"

namespace bench {

struct LatencyRow {
  std::string program;  // a subject's name, or the direct kill's
  std::string trigger;  // "posted WM_HOTKEY", "SendInput Ctrl+Win+Del", "" for the direct kills
  bool isVornik = false;
  int bits = k64;  // of a hotkey program
  std::vector<double> sample;
  int failed = 0;
};

struct LatencyResult {
  int extraProcesses = 0;
  std::vector<LatencyRow> rows;
  int resultBoxes = 0;  // boxes Vornik showed though its settings turn them off
};

inline constexpr char kPostedTrigger[] = "posted WM_HOTKEY";
inline constexpr char kKeysTrigger[] = "SendInput Ctrl+Win+Del";

// `exits` gathers Vornik's exit times, by bitness, as the programs are ended.
LatencyResult MeasureForceStop(const Subjects& subjects, const Options& options,
                               int extraProcesses, std::vector<double> (&exits)[kBitnesses]);

// Idle processes that only lengthen the process list, ended with the vector.
std::vector<test::Process> StartIdleProcesses(const Subjects& subjects, int count);

// What makes the target go: gets the target's id, returns a helper process it
// started, if any, which is waited for after the measurement.
using Trigger = std::function<vornik::UniqueHandle(DWORD target)>;
// One kill of a fresh target; nothing when the target did not end.
std::optional<double> KillOnce(const Subjects& subjects, const Trigger& trigger);

// With its settings honoured Vornik shows no result box. Should it show them
// anyway, each is closed after the measurement: a box left open would come to
// the front and be the next press's target. Whether boxes come is learnt on
// the first press; from then on each press waits for its box.
class ResultBoxCloser {
 public:
  explicit ResultBoxCloser(DWORD pid) : pid_(pid) {}
  void operator()();
  int Closed() const { return closed_; }

 private:
  DWORD pid_;
  std::optional<bool> showsBoxes_;
  int closed_ = 0;
};

}  // namespace bench
