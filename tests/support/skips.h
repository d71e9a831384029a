// Cases that a condition of the machine, not of the program, keeps from
// running (no audio server; presses that cannot land close enough together).
// Such a case is never a pass: it prints its reason, and the test program
// ends with kSkipExitCode when nothing failed, which ctest reports as a skip
// (SKIP_RETURN_CODE).
#pragma once

#include <doctest.h>

namespace test {

inline constexpr int kSkipExitCode = 77;

void MarkSkipped();
// doctest's result of the run, or kSkipExitCode when it passed but a case
// was skipped.
int RunResult(int doctestResult);

}  // namespace test

// Leaves the current test case as skipped, with the reason in the output.
#define SKIP_CASE(reason)                 \
  do {                                    \
    MESSAGE("SKIPPED: " << reason);       \
    test::MarkSkipped();                  \
    return;                               \
  } while (false)
