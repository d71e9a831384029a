// Cases that a condition of the machine, not of the program, keeps from
// running (no audio server; no small file system to fill). Such a case is
// never a pass: it prints its reason, adds a line to the run's skip log
// (VORNIK_SKIP_LOG, which scripts/test.sh lists and judges at its end), and
// the test program ends with kSkipExitCode when nothing failed, which ctest
// reports as a skip (SKIP_RETURN_CODE).
//
// Each reason has a short id that stays the same from run to run; a person
// allows a skip by naming its id in VORNIK_ALLOW_SKIPS (see README.md).
#pragma once

#include <doctest.h>

#include <sstream>
#include <string>

namespace test {

inline constexpr int kSkipExitCode = 77;

// The ids of the reasons.
inline constexpr const char* kNoAudioServer = "no-audio-server";
inline constexpr const char* kNoSmallFileSystem = "no-small-fs";
inline constexpr const char* kNoAppendOnlyFolder = "no-append-only";

// Records a skipped case: its reason in the skip log, and the run's result.
void MarkSkipped(const std::string& reasonId, const std::string& why);
// doctest's result of the run, or kSkipExitCode when it passed but a case
// was skipped.
int RunResult(int doctestResult);

}  // namespace test

// Leaves the current test case as skipped, with the reason in the output and
// in the skip log.
#define SKIP_CASE(reasonId, reason)                            \
  do {                                                         \
    std::ostringstream why_;                                   \
    why_ << reason;                                            \
    MESSAGE("SKIPPED [" << (reasonId) << "]: " << why_.str()); \
    test::MarkSkipped(reasonId, why_.str());                   \
    return;                                                    \
  } while (false)
