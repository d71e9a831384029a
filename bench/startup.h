// Start-up: from CreateProcess until the program's start-up has run to its
// end (for Vornik its single-instance event, the last step; each start is then
// checked for the window, both hotkeys and the tray icon), for Vornik, the
// design floor and the empty program in each bitness, taking turns. Each
// Vornik is then ended by its exit hotkey, which gives the exit times.
#pragma once

#include <vector>

#include "options.h"
#include "subjects.h"

namespace bench {

struct StartupResult {
  std::vector<double> vornik[kBitnesses], floor[kBitnesses], empty[kBitnesses];
  // Checked after each start of Vornik, by bitness.
  int windowFound[kBitnesses] = {}, hotkeysHeld[kBitnesses] = {}, trayIconAdded[kBitnesses] = {};
};

StartupResult MeasureStartup(const Subjects& subjects, const Options& options,
                             std::vector<double> (&exits)[kBitnesses]);

}  // namespace bench
