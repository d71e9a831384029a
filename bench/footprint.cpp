#include "footprint.h"

#include "force_stop.h"

namespace bench {

namespace {

// Long enough for the longest clip to play out and its thread to end.
constexpr DWORD kQuietBeforeReadingMs = test::kWait / 2;

// What the system reports about one process; nothing once it has ended.
std::optional<test::ProcessFigures> FiguresOf(test::Process& process) {
  test::ProcessFigures figures = test::ReadProcessFigures(process.Id());
  if (figures.threads < 0) return std::nullopt;  // not in the process list: it has ended
  return figures;
}

void MeasureStartedOnly(const Subjects& subjects, int b, Footprint& footprint) {
  Running floor, empty;
  if (floor.Start(subjects.floor[b]) < 0) Fail(subjects.floor[b].name + " did not start");
  if (empty.Start(subjects.empty[b]) < 0) Fail(subjects.empty[b].name + " did not start");
  test::PumpFor(kQuietBeforeReadingMs);
  footprint.floorStarted = FiguresOf(floor.process());
  footprint.emptyStarted = FiguresOf(empty.process());
  floor.Exit();
}

void MeasureVornik(const Subjects& subjects, const Options& options, int b, Footprint& footprint) {
  Running vornik;
  if (vornik.Start(subjects.vornik[b]) < 0) Fail(subjects.vornik[b].name + " did not start");
  test::PumpFor(kQuietBeforeReadingMs);
  footprint.vornikStarted = FiguresOf(vornik.process());
  const Trigger posted = [&](DWORD) {
    vornik.PostForceStop();
    return vornik::UniqueHandle();
  };
  ResultBoxCloser boxCloser(vornik.process().Id());
  for (int i = 0; i < options.forceStops; ++i) {
    const bool killed = KillOnce(subjects, posted).has_value();
    boxCloser();
    if (killed) {
      ++footprint.stops;
    } else {
      ++footprint.stopsFailed;
      if (!vornik.process().Running() || footprint.stopsFailed >= 5) break;
    }
    if (i + 1 == kWarmUpForceStops) {
      test::PumpFor(kQuietBeforeReadingMs);
      footprint.vornikWarm = FiguresOf(vornik.process());
    }
    if ((i + 1) % 100 == 0) Progress("  %d force stops", i + 1);
  }
  footprint.resultBoxes = boxCloser.Closed();
  test::PumpFor(kQuietBeforeReadingMs);
  footprint.vornikAfterStops = FiguresOf(vornik.process());
  vornik.Exit();
}

}  // namespace

FootprintResult MeasureFootprint(const Subjects& subjects, const Options& options) {
  FootprintResult result;
  for (int b = 0; b < subjects.Bitnesses(); ++b) {
    MeasureStartedOnly(subjects, b, result.of[b]);
    MeasureVornik(subjects, options, b, result.of[b]);
  }
  return result;
}

}  // namespace bench
