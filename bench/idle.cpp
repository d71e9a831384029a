#include "idle.h"

#include <array>

#include "process_figures.h"

namespace bench {

namespace {

// CPU time of a running process, in ms; negative once it has ended.
double CpuMs(DWORD pid) { return test::ReadProcessFigures(pid).cpuMs; }

// Past the start-up clip and whatever else start-up leaves running.
constexpr DWORD kQuietBeforeMs = test::kWait / 15;

}  // namespace

IdleResult MeasureIdle(const Subjects& subjects, const Options& options) {
  IdleResult result;
  for (int b = 0; b < subjects.Bitnesses(); ++b) {
    Running programs[3];
    const Subject* started[3] = {&subjects.vornik[b], &subjects.floor[b], &subjects.empty[b]};
    double* into[3] = {&result.vornikMs[b], &result.floorMs[b], &result.emptyMs[b]};
    for (int p = 0; p < 3; ++p) {
      if (programs[p].Start(*started[p]) < 0) Fail(started[p]->name + " did not start");
    }
    test::PumpFor(kQuietBeforeMs);
    std::array<double, 3> before{};
    for (int p = 0; p < 3; ++p) before[p] = CpuMs(programs[p].process().Id());
    test::PumpFor(static_cast<DWORD>(options.idleSeconds) * 1000);
    for (int p = 0; p < 3; ++p) {
      const double after = CpuMs(programs[p].process().Id());
      *into[p] = before[p] >= 0 && after >= 0 ? after - before[p] : -1;
    }
    programs[0].Exit();
    programs[1].Exit();
  }
  return result;
}

}  // namespace bench
