// Idle: CPU time while nothing happens, for Vornik, the floor and the empty
// program of one bitness running side by side.
#pragma once

#include "options.h"
#include "subjects.h"

namespace bench {

struct IdleResult {
  double vornikMs[kBitnesses] = {-1, -1}, floorMs[kBitnesses] = {-1, -1},
         emptyMs[kBitnesses] = {-1, -1};
};

IdleResult MeasureIdle(const Subjects& subjects, const Options& options);

}  // namespace bench
