#include "skips.h"

namespace test {

namespace {
bool skipped = false;
}

void MarkSkipped() { skipped = true; }

int RunResult(int doctestResult) {
  return doctestResult == 0 && skipped ? kSkipExitCode : doctestResult;
}

}  // namespace test
