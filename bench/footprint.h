// Footprint: what each process holds (memory, threads, handles, GDI objects,
// windows) after start-up, for Vornik, the floor and the empty program in
// each bitness, and for Vornik again after 10 force stops and after many.
// Each reading follows a quiet spell, so that a clip that the last steps
// started has played and its thread is gone.
#pragma once

#include <optional>

#include "options.h"
#include "process_figures.h"
#include "subjects.h"

namespace bench {

// An early reading, after the first uses of every code path.
inline constexpr int kWarmUpForceStops = 10;

struct Footprint {
  std::optional<test::ProcessFigures> vornikStarted, vornikWarm, vornikAfterStops, floorStarted,
      emptyStarted;
  int stops = 0, stopsFailed = 0, resultBoxes = 0;
};

struct FootprintResult {
  Footprint of[kBitnesses];
};

FootprintResult MeasureFootprint(const Subjects& subjects, const Options& options);

}  // namespace bench
