// What a run measures and how much of it: the command line of vornik_bench.
#pragma once

#include <string>

namespace bench {

struct Options {
  int runs = 100;          // per force-stop row and process count
  int block = 10;          // runs of one row before the next row's turn
  int extraProcesses = 300;
  int starts = 30;         // start-ups of each program
  int idleSeconds = 60;
  int forceStops = 500;    // between the footprint's readings
  std::string only;        // comma-separated sections to run; empty: all

  bool Runs(const char* section) const;
};

// Ends the program with a usage line on a bad option.
Options ParseOptions(int argc, char** argv);

}  // namespace bench
