/*
 * Parses the command line into Options, which each measurement reads, and answers whether a
 * section is to run.
 */
#include "options.h"

#include <cstdlib>

#include "subjects.h"

namespace bench {

bool Options::Runs(const char* section) const {
  // Commas are added on both sides so that only whole names match. With only set to
  // "latency,idle", "idle" finds ",idle,", but a section named "id" would not.
  return only.empty() ||
         ("," + only + ",").find("," + std::string(section) + ",") != std::string::npos;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto text = [&]() -> std::string {
      // Each value takes the next argument and moves i past it.
      if (i + 1 >= argc) Fail("missing value after " + arg);
      return argv[++i];
    };
    const auto value = [&] { return std::atoi(text().c_str()); };
    // Options apply in order. So --quick then --runs 20 keeps 20 runs, and the reverse order keeps
    // 10.
    if (arg == "--quick") {
      options.runs = 10;
      options.block = 5;
      options.starts = 5;
      options.idleSeconds = 5;
      options.forceStops = 50;
    } else if (arg == "--only") {
      options.only = text();
    } else if (arg == "--runs") {
      options.runs = value();
    } else if (arg == "--block") {
      options.block = value();
    } else if (arg == "--extra") {
      options.extraProcesses = value();
    } else if (arg == "--starts") {
      options.starts = value();
    } else if (arg == "--idle") {
      options.idleSeconds = value();
    } else if (arg == "--stops") {
      options.forceStops = value();
    } else {
      Fail("unknown option " + arg +
           " (known: --quick --runs N --block N --extra N --starts N --idle S --stops N"
           " --only latency,startup,breakdown,idle,footprint)");
    }
  }
  // atoi gives 0 for text that is not a number; this check catches that for --runs and --block
  // only.
  if (options.runs < 1 || options.block < 1) Fail("--runs and --block must be positive");
  return options;
}

}  // namespace bench
