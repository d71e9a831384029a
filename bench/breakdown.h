// Where start-up goes: the design floor's steps added one at a time, from a
// hidden window on (bench/programs/floor.cpp), each started in turn with the
// empty program; the start-up time and the private bytes of each.
#pragma once

#include <optional>
#include <vector>

#include "options.h"
#include "process_figures.h"
#include "subjects.h"

namespace bench {

struct StepFigures {
  std::vector<double> startup;
  std::optional<test::ProcessFigures> started;
};

struct BreakdownResult {
  std::vector<double> empty[kBitnesses];
  std::vector<StepFigures> steps[kBitnesses];  // as Subjects::floorSteps
};

BreakdownResult MeasureBreakdown(const Subjects& subjects, const Options& options);

}  // namespace bench
