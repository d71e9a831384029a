// Entry of every Windows test program. The test keeps a tray icon of its own
// for its whole run, so that Vornik's exits are not slowed by Wine.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest.h>

#include <cstdio>
#include <cstdlib>

#include "driver.h"
#include "own_tray_icon.h"
#include "skips.h"

int main(int argc, char** argv) {
  // Tells scripts/winerun that the program has started (see there).
  if (const char* marker = std::getenv("VORNIK_STARTED_MARKER")) {
    if (std::FILE* file = std::fopen(marker, "w")) std::fclose(file);
  }
  // Which exe a run drove, in its output: the same tests run against the
  // 32-bit product and the 64-bit build.
  std::printf("%d-bit test; Vornik under test: %s\n", static_cast<int>(sizeof(void*) * 8),
              test::BuiltVornikPath().c_str());
  std::fflush(stdout);
  test::OwnTrayIcon trayIcon("vornik tests");
  doctest::Context context(argc, argv);
  const int result = context.run();
  // What the cases made (copies of the exe, settings files of up to 64 MiB)
  // goes; a failure's folders stay to be looked at.
  if (result == 0) test::RemoveCaseFolders();
  return test::RunResult(result);
}
