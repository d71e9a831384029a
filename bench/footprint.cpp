/*
 * Reads what Vornik, the floor and the empty program hold, for each bitness. The floor and the
 * empty program are read once both are started side by side. Vornik is read after start-up, after
 * the warm-up force stops and after the whole series of stops. Each stop is fired by a posted
 * WM_HOTKEY and followed by closing any result box. SteadyFiguresOf takes every reading, and
 * MeasureFootprint runs the two parts in turn for each bitness.
 */
#include "footprint.h"

#include "force_stop.h"

namespace bench {

std::optional<test::ProcessFigures> SteadyFiguresOf(test::Process& process) {
  test::PumpFor(kQuietBeforeReadingMs);
  std::optional<test::ProcessFigures> fewest;
  // Readings are taken at 0, kReadingStepMs and so on up to kReadingSpellMs inclusive. A tie in
  // threads keeps the later reading.
  for (DWORD waited = 0; waited <= kReadingSpellMs; waited += kReadingStepMs) {
    const test::ProcessFigures figures = test::ReadProcessFigures(process.Id());
    if (figures.threads < 0) return std::nullopt;  // not in the process list: it has ended
    if (!fewest || figures.threads <= fewest->threads) fewest = figures;
    test::PumpFor(kReadingStepMs);
  }
  return fewest;
}

namespace {

void MeasureStartedOnly(const Subjects& subjects, int b, Footprint& footprint) {
  Running floor, empty;
  if (floor.Start(subjects.floor[b]) < 0) Fail(subjects.floor[b].name + " did not start");
  if (empty.Start(subjects.empty[b]) < 0) Fail(subjects.empty[b].name + " did not start");
  // Both programs are started before either is read, so the two readings are taken while they run
  // side by side.
  footprint.floorStarted = SteadyFiguresOf(floor.process());
  footprint.emptyStarted = SteadyFiguresOf(empty.process());
  floor.Exit();
}

void MeasureVornik(const Subjects& subjects, const Options& options, int b, Footprint& footprint) {
  Running vornik;
  if (vornik.Start(subjects.vornik[b]) < 0) Fail(subjects.vornik[b].name + " did not start");
  footprint.vornikStarted = SteadyFiguresOf(vornik.process());
  const Trigger posted = [&](DWORD) {
    vornik.PostForceStop();
    return vornik::UniqueHandle();
  };
  ResultBoxCloser boxCloser(vornik.process().Id());
  for (int i = 0; i < options.forceStops; ++i) {
    // KillOnce starts a fresh target each time. The posted trigger returns no helper, so nothing
    // is waited for after it.
    const bool killed = KillOnce(subjects, posted).has_value();
    boxCloser();
    if (killed) {
      ++footprint.stops;
    } else {
      ++footprint.stopsFailed;
      if (!vornik.process().Running() || footprint.stopsFailed >= 5) break;
    }
    // Counted by loop turns, failed stops included, so the warm reading follows the tenth attempt.
    if (i + 1 == kWarmUpForceStops) {
      footprint.vornikWarm = SteadyFiguresOf(vornik.process());
    }
    if ((i + 1) % 100 == 0) Progress("  %d force stops", i + 1);
  }
  footprint.resultBoxes = boxCloser.Closed();
  footprint.vornikAfterStops = SteadyFiguresOf(vornik.process());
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
