/*
 * Prints each section's figures as Markdown tables on stdout. Summarize reduces every sample to a
 * count, nearest-rank p50 and p95, and the maximum. Ratio, RatioOfMedians and MedianOfPairedRatios
 * turn two samples into one figure, printing "-" when there is nothing to divide. Each Print
 * function writes its heading, one set of rows per bitness that runs, and any notes. It then
 * flushes stdout, so a section appears before the next is measured.
 */
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace bench {

namespace {

// p50, p95 and max of a sample, nearest rank.
struct Summary {
  // Number of values. Zero marks an empty sample, whose other fields stay 0 and are printed as
  // "-".
  std::size_t count = 0;
  double p50 = 0, p95 = 0, max = 0;
};

// Takes the sample by value, so sorting leaves the caller's vector in measurement order.
Summary Summarize(std::vector<double> sample) {
  Summary summary;
  summary.count = sample.size();
  if (sample.empty()) return summary;
  std::sort(sample.begin(), sample.end());
  const auto rank = [&](double fraction) {
    // Nearest rank: index = ceil(fraction × n), kept between 1 and n. With 10 values, p50 is the
    // 5th and p95 the 10th, which is the maximum. With one value, every rank gives that value.
    const auto index = static_cast<std::size_t>(std::ceil(fraction * sample.size()));
    return sample[std::min(sample.size(), std::max<std::size_t>(index, 1)) - 1];
  };
  summary.p50 = rank(0.50);
  summary.p95 = rank(0.95);
  summary.max = sample.back();
  return summary;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Ratio(double numerator, double denominator) {
  // Zero or negative on either side prints "-". That covers a row not found, where MedianOf gives
  // 0, and a missing reading.
  return numerator > 0 && denominator > 0 ? Fixed(numerator / denominator, 2) : "-";
}

std::string RatioOfMedians(const std::vector<double>& a, const std::vector<double>& b) {
  return a.empty() || b.empty() ? "-" : Ratio(Summarize(a).p50, Summarize(b).p50);
}

// The programs start in turn: the median of the ratios of neighbouring starts
// is the figure that a slow spell of the machine disturbs least.
std::string MedianOfPairedRatios(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  // Pairs the i-th values of both samples as far as the shorter one goes. In the breakdown, the
  // i-th values of each program come from the same round.
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) ratios.push_back(a[i] / b[i]);
  // Starts of 30 and 20 ms against 10 and 11 give ratios 3.00 and 1.82. The nearest-rank median of
  // two is the first once sorted: 1.82.
  return ratios.empty() ? "-" : Fixed(Summarize(ratios).p50, 2);
}

void PrintSampleRow(const std::string& name, const std::vector<double>& sample) {
  const Summary s = Summarize(sample);
  // An empty row prints a count of 0 and "-" in each figure.
  const auto cell = [&](double value) { return s.count ? Fixed(value, 2) : std::string("-"); };
  std::printf("| %s | %zu | %s | %s | %s |\n", name.c_str(), s.count, cell(s.p50).c_str(),
              cell(s.p95).c_str(), cell(s.max).c_str());
}

// Any bitness other than k64 is named as the 32-bit product.
const char* BitsName(int b) { return b == k64 ? "64-bit build" : "32-bit product"; }

std::uintmax_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  // Joins the two 32-bit halves of the size. 0 stands for a missing file as well as an empty one,
  // and both print as missing.
  return (static_cast<std::uintmax_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Linear search by program name and trigger; the direct kills have an empty trigger. Returns
// nullptr when no row matches.
const LatencyRow* FindRow(const LatencyResult& result, const std::string& program,
                          const std::string& trigger) {
  for (const LatencyRow& row : result.rows) {
    if (row.program == program && row.trigger == trigger) return &row;
  }
  return nullptr;
}

// 0 for a missing row, which Ratio then prints as "-".
double MedianOf(const LatencyRow* row) { return row ? Summarize(row->sample).p50 : 0; }

}  // namespace

void PrintSubjects(const Subjects& subjects) {
  std::printf("Programs: %s (%s)", subjects.vornik[k64].name.c_str(),
              subjects.builtVornik[k64].c_str());
  if (subjects.has32) {
    std::printf(", %s (%s)", subjects.vornik[k32].name.c_str(), subjects.builtVornik[k32].c_str());
  } else {
    std::printf("; no rows of the 32-bit product: %s", subjects.no32Reason.c_str());
  }
  std::printf(".\n\n");
  // Flushed so the list of programs is out before the first section's progress appears on stderr.
  std::fflush(stdout);
}

void PrintForceStop(const Subjects& subjects, const std::vector<LatencyResult>& results,
                    const Options& options) {
  std::printf("### Force stop: trigger to target gone (ms)\n\n");
  std::printf("%d runs per row, in blocks of %d that take turns; result box off.\n\n",
              options.runs, options.block);
  std::printf("| extra processes | program | trigger | runs | p50 | p95 | max | failed |\n");
  std::printf("|---:|---|---|---:|---:|---:|---:|---:|\n");
  // One table covers every pass, the session-idle pass first. Each row is tagged with its count of
  // extra processes.
  for (const LatencyResult& result : results) {
    for (const LatencyRow& row : result.rows) {
      const Summary s = Summarize(row.sample);
      const auto cell = [&](double value) { return s.count ? Fixed(value, 2) : std::string("-"); };
      std::printf("| %d | %s | %s | %zu | %s | %s | %s | %d |\n", result.extraProcesses,
                  row.program.c_str(), row.trigger.empty() ? "-" : row.trigger.c_str(), s.count,
                  cell(s.p50).c_str(), cell(s.p95).c_str(), cell(s.max).c_str(), row.failed);
    }
  }
  std::printf("\nRatios of the medians, each Vornik against the floor of its own bitness:\n\n");
  std::printf("| extra processes | Vornik | /floor, posted | /floor, SendInput | "
              "taskkill/Vornik, posted |\n|---:|---|---:|---:|---:|\n");
  for (const LatencyResult& result : results) {
    for (const LatencyRow& row : result.rows) {
      // One ratio line per Vornik, keyed on its posted row. Its keys row and the floor rows of the
      // same bitness are looked up by name.
      if (!row.isVornik || row.trigger != kPostedTrigger) continue;
      const std::string& floor = subjects.floor[row.bits].name;
      // The last column is taskkill's median over this Vornik's posted median, so a figure above
      // 1.00 means taskkill took longer.
      std::printf("| %d | %s | %s | %s | %s |\n", result.extraProcesses, row.program.c_str(),
                  Ratio(MedianOf(&row), MedianOf(FindRow(result, floor, kPostedTrigger))).c_str(),
                  Ratio(MedianOf(FindRow(result, row.program, kKeysTrigger)),
                        MedianOf(FindRow(result, floor, kKeysTrigger)))
                      .c_str(),
                  Ratio(MedianOf(FindRow(result, "taskkill /F /PID", "")), MedianOf(&row)).c_str());
    }
  }
  for (const LatencyResult& result : results) {
    if (result.resultBoxes) {
      std::printf("\nNote: Vornik showed %d result boxes with %d extra processes (closed after "
                  "each measurement).\n",
                  result.resultBoxes, result.extraProcesses);
    }
  }
  std::printf("\n");
  std::fflush(stdout);
}

void PrintStartupAndExit(const Subjects& subjects, const StartupResult& startup,
                         const std::vector<double> (&exits)[kBitnesses]) {
  std::printf("### Start-up: CreateProcess to ready (ms)\n\n");
  std::printf("| program | runs | p50 | p95 | max |\n|---|---:|---:|---:|---:|\n");
  for (int b = 0; b < subjects.Bitnesses(); ++b) {
    PrintSampleRow(subjects.vornik[b].name, startup.vornik[b]);
    PrintSampleRow(subjects.floor[b].name, startup.floor[b]);
    PrintSampleRow(subjects.empty[b].name, startup.empty[b]);
  }
  std::printf("\nRatios (of the medians; median of the ratios of neighbouring starts):\n\n");
  std::printf("| build | Vornik/floor | Vornik/empty | floor/empty |\n|---|---:|---:|---:|\n");
  for (int b = 0; b < subjects.Bitnesses(); ++b) {
    // Each cell holds the ratio of the medians, then the median of the paired ratios, separated by
    // "; ".
    const auto both = [](const std::vector<double>& a, const std::vector<double>& c) {
      return RatioOfMedians(a, c) + "; " + MedianOfPairedRatios(a, c);
    };
    std::printf("| %s | %s | %s | %s |\n", BitsName(b),
                both(startup.vornik[b], startup.floor[b]).c_str(),
                both(startup.vornik[b], startup.empty[b]).c_str(),
                both(startup.floor[b], startup.empty[b]).c_str());
  }
  std::printf("\nChecked after each start of Vornik:");
  for (int b = 0; b < subjects.Bitnesses(); ++b) {
    const std::size_t runs = startup.vornik[b].size();
    // Each count is out of Vornik's start-ups in that bitness, which is the size of its sample.
    std::printf(" %s: main window %d/%zu, both hotkeys held %d/%zu, tray icon added %d/%zu.",
                BitsName(b), startup.windowFound[b], runs, startup.hotkeysHeld[b], runs,
                startup.trayIconAdded[b], runs);
  }
  std::printf("\n\n### Exit: exit hotkey to process gone (ms)\n\n");
  std::printf("Vornik's includes its 300 ms pause by design.\n\n");
  std::printf("| program | runs | p50 | p95 | max |\n|---|---:|---:|---:|---:|\n");
  // exits holds Vornik's exit times gathered by MeasureForceStop's groups, with any that
  // MeasureStartup added.
  for (int b = 0; b < subjects.Bitnesses(); ++b) PrintSampleRow(subjects.vornik[b].name, exits[b]);
  std::printf("\n");
  std::fflush(stdout);
}

void PrintBreakdown(const Subjects& subjects, const BreakdownResult& breakdown) {
  std::printf("### Where start-up goes: the floor's steps one by one\n\n");
  std::printf("Each row adds one step to the row above; the last is the whole design floor. "
              "Start-up in ms (median), against the empty program started in turn (ratio of "
              "the medians; median of the paired ratios), and what the process holds once "
              "quiet.\n\n");
  std::printf("| build | steps | runs | start-up p50 | /empty | private KiB | threads |\n");
  std::printf("|---|---|---:|---:|---:|---:|---:|\n");
  for (int b = 0; b < subjects.Bitnesses(); ++b) {
    const std::vector<double>& empty = breakdown.empty[b];
    const Summary e = Summarize(empty);
    // The empty program is the yardstick, so its ratio is 1.00 and it has no quiet reading of its
    // own.
    std::printf("| %s | empty program | %zu | %s | 1.00 | - | - |\n", BitsName(b), e.count,
                e.count ? Fixed(e.p50, 2).c_str() : "-");
    for (std::size_t s = 0; s < breakdown.steps[b].size(); ++s) {
      const StepFigures& step = breakdown.steps[b][s];
      const Summary t = Summarize(step.startup);
      // Rounded to whole KiB. A negative byte count prints n/a.
      const auto kib = [&](long long bytes) {
        return bytes < 0 ? std::string("n/a") : Fixed(static_cast<double>(bytes) / 1024.0, 0);
      };
      std::printf("| %s | %s | %zu | %s | %s; %s | %s | %s |\n", BitsName(b),
                  subjects.floorSteps[b][s].name.c_str(), t.count,
                  t.count ? Fixed(t.p50, 2).c_str() : "-",
                  RatioOfMedians(step.startup, empty).c_str(),
                  MedianOfPairedRatios(step.startup, empty).c_str(),
                  step.started ? kib(step.started->privateBytes).c_str() : "-",
                  step.started ? std::to_string(step.started->threads).c_str() : "-");
    }
  }
  std::printf("\n");
  std::fflush(stdout);
}

void PrintIdle(const Subjects& subjects, const IdleResult& idle, const Options& options) {
  std::printf("### Idle: CPU time over %d s (ms)\n\n", options.idleSeconds);
  std::printf("| build | Vornik | floor | empty program |\n|---|---:|---:|---:|\n");
  for (int b = 0; b < subjects.Bitnesses(); ++b) {
    // MeasureIdle stores -1 when either CPU reading failed; it is printed as -1.
    std::printf("| %s | %s | %s | %s |\n", BitsName(b), Fixed(idle.vornikMs[b], 0).c_str(),
                Fixed(idle.floorMs[b], 0).c_str(), Fixed(idle.emptyMs[b], 0).c_str());
  }
  std::printf("\n");
  std::fflush(stdout);
}

void PrintFootprint(const Subjects& subjects, const FootprintResult& footprint,
                    const Options& options) {
  std::printf("### Footprint\n\n| file | bytes | KiB |\n|---|---:|---:|\n");
  const auto file = [](const std::string& name, const std::string& path) {
    const std::uintmax_t size = FileSize(path);
    std::printf("| %s | %s | %s |\n", name.c_str(),
                size ? std::to_string(size).c_str() : "missing",
                size ? Fixed(static_cast<double>(size) / 1024.0, 1).c_str() : "-");
  };
  // Both bitnesses are listed whether or not the 32-bit rows run. A file that is not there prints
  // as missing.
  for (int b = 0; b < kBitnesses; ++b) {
    file("Vornik.exe, " + std::string(BitsName(b)), subjects.builtVornik[b]);
  }

  std::printf("\n| process | private KiB | working set KiB | threads | handles | handle table | "
              "GDI objects | windows |\n|---|---:|---:|---:|---:|---:|---:|---:|\n");
  const auto line = [](const std::string& name, const std::optional<test::ProcessFigures>& f) {
    if (!f) {
      std::printf("| %s | - | - | - | - | - | - | - |\n", name.c_str());
      return;
    }
    const auto count = [](long long n) { return n < 0 ? std::string("n/a") : std::to_string(n); };
    const auto kib = [](long long bytes) {
      return bytes < 0 ? std::string("n/a") : Fixed(static_cast<double>(bytes) / 1024.0, 0);
    };
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", name.c_str(),
                kib(f->privateBytes).c_str(), kib(f->workingSet).c_str(), count(f->threads).c_str(),
                count(f->handles).c_str(), count(f->handleTable).c_str(),
                count(f->gdiObjects).c_str(), count(f->windows).c_str());
  };
  for (int b = 0; b < subjects.Bitnesses(); ++b) {
    const Footprint& of = footprint.of[b];
    const std::string& vornik = subjects.vornik[b].name;
    line(vornik + ", after start-up", of.vornikStarted);
    // The warm row is shown only when more than kWarmUpForceStops stops succeeded, so its label's
    // count stays below that of the last row.
    if (of.stops > kWarmUpForceStops) {
      line(vornik + ", after " + std::to_string(kWarmUpForceStops) + " force stops", of.vornikWarm);
    }
    // Labelled with the stops that succeeded, not with the number tried.
    line(vornik + ", after " + std::to_string(of.stops) + " force stops", of.vornikAfterStops);
    line(subjects.floor[b].name + ", after start-up", of.floorStarted);
    line(subjects.empty[b].name + ", after start-up", of.emptyStarted);
  }
  std::printf("\nPrivate bytes after start-up:");
  for (int b = 0; b < subjects.Bitnesses(); ++b) {
    const Footprint& of = footprint.of[b];
    const auto bytes = [](const std::optional<test::ProcessFigures>& f) {
      // No reading counts as 0 bytes, which Ratio prints as "-".
      return f ? static_cast<double>(f->privateBytes) : 0.0;
    };
    std::printf(" %s, Vornik/floor %s and Vornik/empty %s;", BitsName(b),
                Ratio(bytes(of.vornikStarted), bytes(of.floorStarted)).c_str(),
                Ratio(bytes(of.vornikStarted), bytes(of.emptyStarted)).c_str());
  }
  std::printf("\n");
  for (int b = 0; b < subjects.Bitnesses(); ++b) {
    const Footprint& of = footprint.of[b];
    if (of.resultBoxes) {
      std::printf("\nNote: the %s showed %d result boxes (closed after each force stop).\n",
                  BitsName(b), of.resultBoxes);
    }
    if (of.stopsFailed) {
      // Set against the stops asked for. The series may have broken off before all of them ran.
      std::printf("\nWarning: %d of the %d force stops of the %s failed.\n", of.stopsFailed,
                  options.forceStops, BitsName(b));
    }
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace bench
