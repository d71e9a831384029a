// Measures Vornik under Wine, the 32-bit product beside the 64-bit build,
// against the floor of its design and an empty program, side by side in one
// run, and prints the figures as Markdown tables (progress on stderr):
//   force stop  hotkey to target gone, with the session idle and again with
//               many extra idle processes (force_stop.h);
//   start-up    CreateProcess to ready, and exit: exit hotkey to gone (startup.h);
//   breakdown   the floor's start-up step by step (breakdown.h);
//   idle        CPU time while nothing happens (idle.h);
//   footprint   memory, handles, GDI objects and windows (footprint.h).
// Rows take turns in small blocks, so a slow spell of the shared machine
// falls on every row alike. The figures are printed, never judged.
#include "breakdown.h"
#include "footprint.h"
#include "force_stop.h"
#include "idle.h"
#include "options.h"
#include "own_tray_icon.h"
#include "report.h"
#include "startup.h"
#include "subjects.h"

using namespace bench;

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  // Without a window manager Wine stalls whenever the last tray icon goes.
  test::OwnTrayIcon trayIcon("vornik bench");
  if (test::SingleInstanceMarkerExists()) Fail("another Vornik is running");
  const Subjects subjects = PrepareSubjects();
  PrintSubjects(subjects);

  // Each section is printed as soon as it is measured.
  std::vector<double> exits[kBitnesses];
  if (options.Runs("latency")) {
    std::vector<LatencyResult> latency;
    Progress("force stop, session idle");
    latency.push_back(MeasureForceStop(subjects, options, 0, exits));
    if (options.extraProcesses > 0) {
      Progress("starting %d idle processes", options.extraProcesses);
      std::vector<test::Process> idle = StartIdleProcesses(subjects, options.extraProcesses);
      latency.push_back(MeasureForceStop(subjects, options, options.extraProcesses, exits));
      Progress("stopping the idle processes");
    }
    PrintForceStop(subjects, latency, options);
  }
  if (options.Runs("startup")) {
    Progress("start-up and exit");
    PrintStartupAndExit(subjects, MeasureStartup(subjects, options, exits), exits);
  }
  if (options.Runs("breakdown")) {
    Progress("where start-up goes");
    PrintBreakdown(subjects, MeasureBreakdown(subjects, options));
  }
  if (options.Runs("idle")) {
    Progress("idle cost, %d s per bitness", options.idleSeconds);
    PrintIdle(subjects, MeasureIdle(subjects, options), options);
  }
  if (options.Runs("footprint")) {
    Progress("footprint, %d force stops per bitness", options.forceStops);
    PrintFootprint(subjects, MeasureFootprint(subjects, options), options);
  }
  return 0;
}
