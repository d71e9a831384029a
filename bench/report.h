// The report: each section's figures as Markdown tables on stdout, with the
// ratios that matter (Vornik against the design floor and the empty program of
// the same bitness), printed as soon as the section is measured.
#pragma once

#include <vector>

#include "breakdown.h"
#include "footprint.h"
#include "force_stop.h"
#include "idle.h"
#include "options.h"
#include "startup.h"
#include "subjects.h"

namespace bench {

void PrintSubjects(const Subjects& subjects);
void PrintForceStop(const Subjects& subjects, const std::vector<LatencyResult>& results,
                    const Options& options);
void PrintStartupAndExit(const Subjects& subjects, const StartupResult& startup,
                         const std::vector<double> (&exits)[kBitnesses]);
void PrintBreakdown(const Subjects& subjects, const BreakdownResult& breakdown);
void PrintIdle(const Subjects& subjects, const IdleResult& idle, const Options& options);
void PrintFootprint(const Subjects& subjects, const FootprintResult& footprint,
                    const Options& options);

}  // namespace bench
