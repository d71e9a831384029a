/*
 * Times start-up of the empty program and of each floor step set, per bitness. In every round each
 * program starts once, in an order that rotates, so a slow spell falls on all of them. After the
 * rounds, each step set is started once more, read once quiet with SteadyFiguresOf, and ended by
 * its exit hotkey.
 */
#include "breakdown.h"

#include <functional>

#include "footprint.h"

namespace bench {

namespace {

void StartOnce(const Subject& subject, std::vector<double>& sample) {
  Running program;
  const double elapsed = program.Start(subject);
  if (elapsed < 0) Fail(subject.name + " did not get ready");
  sample.push_back(elapsed);
  // Ended by its exit hotkey, so that its tray icon is gone before the next start.
  if (subject.hotkeyWindow) program.Exit();
}

}  // namespace

BreakdownResult MeasureBreakdown(const Subjects& subjects, const Options& options) {
  BreakdownResult result;
  for (int b = 0; b < subjects.Bitnesses(); ++b) {
    const std::vector<Subject>& steps = subjects.floorSteps[b];
    result.steps[b].resize(steps.size());
    std::vector<std::function<void()>> programs;
    programs.push_back([&, b] { StartOnce(subjects.empty[b], result.empty[b]); });
    for (std::size_t s = 0; s < steps.size(); ++s) {
      programs.push_back([&, b, s] { StartOnce(steps[s], result.steps[b][s].startup); });
    }
    for (int i = 0; i < options.starts; ++i) {
      if (i % 10 == 0) Progress("  breakdown: round %d of %d", i + 1, options.starts);
      // Round i starts program (i + p) mod n as the p-th. With the empty program and two steps,
      // round 1 runs step 0, step 1, then the empty program.
      for (std::size_t p = 0; p < programs.size(); ++p) programs[(i + p) % programs.size()]();
    }
    for (std::size_t s = 0; s < steps.size(); ++s) {
      Running program;
      if (program.Start(steps[s]) < 0) Fail(steps[s].name + " did not start");
      result.steps[b][s].started = SteadyFiguresOf(program.process());
      program.Exit();
    }
  }
  return result;
}

}  // namespace bench
