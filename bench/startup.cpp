/*
 * Times start-ups of Vornik, the design floor and the empty program in every bitness this machine
 * runs, with the programs taking turns round by round. After each Vornik start it counts whether
 * the main window, both hotkeys and exactly one new tray icon are there. It then ends that Vornik
 * by its exit hotkey and adds the exit time to `exits`.
 */
#include "startup.h"

#include <functional>

#include "forcestop/hotkeys.h"

namespace bench {

StartupResult MeasureStartup(const Subjects& subjects, const Options& options,
                             std::vector<double> (&exits)[kBitnesses]) {
  StartupResult result;
  // Counted once, before any start: each Vornik must add exactly one icon to this count and remove
  // it again before the next start.
  const std::size_t trayIconsBefore = test::TrayIconWindows().size();
  const auto startVornik = [&](int b) {
    Running vornik;
    const double elapsed = vornik.Start(subjects.vornik[b]);
    if (elapsed < 0) Fail(subjects.vornik[b].name + " did not get ready");
    result.vornik[b].push_back(elapsed);
    if (vornik.Window()) ++result.windowFound[b];
    // HotkeyHeld tries to register the combination itself, so a registration that fails means the
    // started Vornik holds it.
    if (HotkeyHeld(vornik::kHotkeyModifiers, vornik::kForceStopKey) &&
        HotkeyHeld(vornik::kHotkeyModifiers, vornik::kExitKey)) {
      ++result.hotkeysHeld[b];
    }
    if (test::TrayIconWindows().size() == trayIconsBefore + 1) ++result.trayIconAdded[b];
    const double exit = vornik.Exit();
    if (exit >= 0) exits[b].push_back(exit);
  };
  const auto startOther = [&](const Subject& subject, std::vector<double>& sample) {
    Running program;
    const double elapsed = program.Start(subject);
    if (elapsed < 0) Fail(subject.name + " did not get ready");
    sample.push_back(elapsed);
    // Ended as Vornik is, so that its tray icon is gone before the next start.
    if (subject.hotkeyWindow) program.Exit();
  };
  std::vector<std::function<void()>> programs;
  for (int b = 0; b < subjects.Bitnesses(); ++b) {
    programs.push_back([&, b] { startVornik(b); });
    programs.push_back([&, b] { startOther(subjects.floor[b], result.floor[b]); });
    programs.push_back([&, b] { startOther(subjects.empty[b], result.empty[b]); });
  }
  for (int i = 0; i < options.starts; ++i) {
    if (i % 10 == 0) Progress("  start-up: round %d of %d", i + 1, options.starts);
    // Round i starts with program i mod n. With both bitnesses there are six programs, so round 1
    // runs programs 1 to 5 and then 0, and no program is always first.
    for (std::size_t p = 0; p < programs.size(); ++p) programs[(i + p) % programs.size()]();
  }
  return result;
}

}  // namespace bench
