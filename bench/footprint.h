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

// Long enough for the longest clip to play out and its thread to end.
inline constexpr DWORD kQuietBeforeReadingMs = test::kWait / 2;
// Wine's audio stack keeps a thread of its own for some seconds after the last
// device closed, and a slow spell can hold it longer: the reading is the one
// with the fewest threads among those of a short spell, so that a thread on
// its way out is not taken for what the program holds.
inline constexpr DWORD kReadingSpellMs = test::kWait / 5;
inline constexpr DWORD kReadingStepMs = 250;

// What the system reports about one process once it is quiet; nothing once it
// has ended.
std::optional<test::ProcessFigures> SteadyFiguresOf(test::Process& process);

struct FootprintResult {
  Footprint of[kBitnesses];
};

FootprintResult MeasureFootprint(const Subjects& subjects, const Options& options);

}  // namespace bench
