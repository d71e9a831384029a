// Vornik in a folder named "Café" on a system whose ANSI code page is 1252, as
// a French Windows has: é is the byte E9, which GBK would take for the first
// byte of a double-byte character swallowing the backslash after it. ctest
// runs this program in a French locale (Wine's ANSI code page is then 1252),
// and the copies of Vornik it starts inherit it. Both builds are checked: this
// one's 64-bit exe and the 32-bit product.
#include <doctest.h>
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "common/owners.h"
#include "expected_values.h"
#include "driver.h"
#include "settings_file.h"

using namespace test;
using vornik::ComPtr;

namespace {

void RequireCodePage1252() {
  INFO("run it through ctest, which starts it in a French locale");
  REQUIRE(GetACP() == 1252);
}

}  // namespace

TEST_CASE("in a folder named Café on code page 1252 the settings and the shortcut stay beside the exe") {
  RequireCodePage1252();
  struct Build {
    const char* name;
    std::string exe;
  };
  // The exe of this suite: the 32-bit product in the 32-bit suite.
  const Build builds[] = {{"the exe under test", BuiltVornikPath()}};
  for (const Build& build : builds) {
    CAPTURE(build.name);
    REQUIRE_MESSAGE(FileExists(build.exe), build.exe << " is not built");
    DeleteFileA(StartupShortcut().c_str());
    const std::string parent = NewCaseFolder();
    const std::string folder = parent + "\\Caf\xE9";  // "Café" in code page 1252
    REQUIRE(CreateDirectoryA(folder.c_str(), nullptr));
    WriteFileBytes(ConfigPath(folder), ConfigBytes({{expected::kShowResultKey, "0"}}));
    const std::string exePath = CopyFileTo(build.exe, folder, "Vornik.exe");

    Vornik vornik = Vornik::Start(exePath);
    REQUIRE(vornik.WaitReady());
    // The switch was read off beside the exe: this flip turns it on, so the
    // force stop shows its box, which names the target by its file name.
    vornik.PostCommand(expected::kShowResultCommand);
    REQUIRE(WaitUntil([&] { return ConfigValue(folder, expected::kShowResultKey) == "1"; }));
    Target target = Target::Launch(folder, "cible.exe");
    REQUIRE(target.WaitForeground());
    vornik.PostHotkey(kForceStopId);
    auto box = WaitMessageBox(vornik.process().Id());
    REQUIRE(box.has_value());
    CHECK(box->text == std::string(expected::kSuccessPrefix) + "cible.exe");
    REQUIRE(CloseMessageBoxAndWait(box->window));
    CHECK(target.process().WaitExit());

    REQUIRE(CommandThenQuit(vornik, {expected::kAutoStartCommand}));
    CHECK(ConfigValue(folder, expected::kAutoStartKey) == "1");
    CHECK_FALSE(FileExists(ConfigPath(parent)));
    CHECK(ShortcutTarget(StartupShortcut()) == exePath);
    DeleteFileA(StartupShortcut().c_str());
  }
}
