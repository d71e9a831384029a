// The start-with-Windows switch driven from outside: the shortcut it leaves in
// the Startup folder, what turning it off removes, and what it never touches.
#include <doctest.h>
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "common/owners.h"
#include "expected_values.h"
#include "driver.h"
#include "settings_file.h"

using namespace test;
using vornik::ComPtr;
using vornik::UniqueRegKey;

namespace {

// The machine-wide Run key. The tests below plant values under it to check which of them turning
// the switch off deletes, and that turning it on leaves them alone.
constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// RegCreateKeyA opens the key, or creates it if it is missing. Its result is not checked, so a
// failure only shows up in the checks that read the values.
UniqueRegKey OpenRunKey() {
  HKEY key = nullptr;
  RegCreateKeyA(HKEY_LOCAL_MACHINE, kRunKey, &key);
  return UniqueRegKey(key);
}

// REG_SZ data counts its terminating NUL, hence size() + 1; "kept" is written as 5 bytes.
void SetRunValue(const char* name, const std::string& data) {
  UniqueRegKey key = OpenRunKey();
  RegSetValueExA(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                 static_cast<DWORD>(data.size() + 1));
}

// With every out-parameter null, only presence is asked. Any error, including a key that could not
// be opened, reads as absent.
bool RunValueExists(const char* name) {
  UniqueRegKey key = OpenRunKey();
  return RegQueryValueExA(key.get(), name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// The temporary key owner lives to the end of the full expression, so the key is still open for
// the delete and is closed right after it.
void DeleteRunValue(const char* name) { RegDeleteValueA(OpenRunKey().get(), name); }

}  // namespace

TEST_CASE("on creates Vornik.exe.lnk to the running exe; off deletes it") {
  CleanStartupFolder clean;
  // An empty result means the shell gives no Startup folder (see the last test). Without one,
  // every shortcut check here would look in the wrong place.
  REQUIRE_FALSE(StartupFolder().empty());

  SUBCASE("under its own name") {
    Vornik vornik = Vornik::LaunchReady();
    // The command only toggles. Waiting for the config file to say "1" is the barrier that it was
    // handled before the shortcut is looked at.
    vornik.PostCommand(expected::kAutoStartCommand);
    REQUIRE(WaitUntil([&] { return ConfigValue(vornik.Folder(), expected::kAutoStartKey) == "1"; }));
    REQUIRE(FileExists(StartupShortcut()));
    CHECK(ShortcutTarget(StartupShortcut()) == vornik.ExePath());

    // The second toggle turns it off again. Off is silent: the shortcut goes, the program keeps
    // running, and it shows no box.
    vornik.PostCommand(expected::kAutoStartCommand);
    REQUIRE(WaitUntil([&] { return ConfigValue(vornik.Folder(), expected::kAutoStartKey) == "0"; }));
    CHECK_FALSE(FileExists(StartupShortcut()));
    CHECK(vornik.process().Running());
    CHECK(MessageBoxesOf(vornik.process().Id()).empty());
  }
  // The shortcut takes the expected name whatever the exe is called. The last check makes sure no
  // shortcut is named after the renamed file.
  SUBCASE("renamed, in a folder with a Chinese name: the shortcut keeps its name") {
    const std::string folder = NewCaseFolder() + "\\启动 目录";
    REQUIRE(CreateDirectoryA(folder.c_str(), nullptr));
    Vornik vornik = Vornik::Launch(folder, "强停工具.exe");
    REQUIRE(vornik.WaitReady());
    REQUIRE(CommandThenQuit(vornik, {expected::kAutoStartCommand}));
    CHECK(ConfigValue(folder, expected::kAutoStartKey) == "1");
    REQUIRE(FileExists(StartupShortcut()));
    CHECK(ShortcutTarget(StartupShortcut()) == folder + "\\强停工具.exe");
    CHECK_FALSE(FileExists(StartupFolder() + "\\强停工具.exe.lnk"));
  }
}

TEST_CASE("turning on replaces a stale shortcut; only the Run value of the entry's name goes") {
  CleanStartupFolder clean;
  // A shortcut left by a copy that has moved since.
  {
    Vornik old = Vornik::LaunchReady();
    REQUIRE(CommandThenQuit(old, {expected::kAutoStartCommand}));
    // This leaves a shortcut whose target no longer exists, so the next "on" has a stale file to
    // replace.
    DeleteFileA(old.ExePath().c_str());
  }
  // Two Run values: one named as the entry, which "off" must delete, and one under a different
  // name, which it must keep.
  SetRunValue(expected::kExeName, "C:\\somewhere\\Vornik.exe");
  SetRunValue("Vornik", "kept");

  Vornik vornik = Vornik::LaunchReady();
  vornik.PostCommand(expected::kAutoStartCommand);
  REQUIRE(WaitUntil([&] { return ConfigValue(vornik.Folder(), expected::kAutoStartKey) == "1"; }));
  CHECK(ShortcutTarget(StartupShortcut()) == vornik.ExePath());
  CHECK(RunValueExists(expected::kExeName));  // turning on never touches the registry

  REQUIRE(CommandThenQuit(vornik, {expected::kAutoStartCommand}));
  CHECK(ConfigValue(vornik.Folder(), expected::kAutoStartKey) == "0");
  CHECK_FALSE(FileExists(StartupShortcut()));
  CHECK_FALSE(RunValueExists(expected::kExeName));
  CHECK(RunValueExists("Vornik"));
  // The kept value sits under HKEY_LOCAL_MACHINE and outlives the test, so it is removed by hand.
  DeleteRunValue("Vornik");
}

TEST_CASE("off without a shortcut, and on with the exe gone: the switch and the file still flip") {
  CleanStartupFolder clean;
  SUBCASE("off with no shortcut present") {
    const std::string folder = NewCaseFolder();
    // The config starts with the switch on but no shortcut on disk. Start-up must not create one,
    // and the first toggle must still read "1" and turn it to "0".
    WriteFileBytes(ConfigPath(folder), ConfigBytes({{expected::kAutoStartKey, "1"}}));
    Vornik vornik = Vornik::Launch(folder);
    REQUIRE(vornik.WaitReady());
    CHECK_FALSE(FileExists(StartupShortcut()));  // start-up creates nothing
    // Off, then on again: the second flip proves the first unchecked it.
    vornik.PostCommand(expected::kAutoStartCommand);
    REQUIRE(WaitUntil([&] { return ConfigValue(folder, expected::kAutoStartKey) == "0"; }));
    CHECK_FALSE(FileExists(StartupShortcut()));
    REQUIRE(CommandThenQuit(vornik, {expected::kAutoStartCommand}));
    CHECK(ConfigValue(folder, expected::kAutoStartKey) == "1");
    CHECK(FileExists(StartupShortcut()));
  }
  SUBCASE("on when the running exe is no longer there") {
    Vornik vornik = Vornik::LaunchReady();
    const std::string moved = vornik.Folder() + "\\moved.exe";
    // A running exe can be renamed, so the path the program would point a shortcut at is gone. The
    // switch still flips, but no shortcut is made.
    REQUIRE(MoveFileA(vornik.ExePath().c_str(), moved.c_str()));
    REQUIRE(CommandThenQuit(vornik, {expected::kAutoStartCommand}));
    CHECK(ConfigValue(vornik.Folder(), expected::kAutoStartKey) == "1");
    CHECK_FALSE(FileExists(StartupShortcut()));
  }
}

TEST_CASE("without a Startup folder nothing is created or deleted, and the switch still flips") {
  CleanStartupFolder clean;
  const std::string startup = StartupFolder();
  const std::string parked = startup + ".parked";
  // With the folder gone the shell has no Startup folder to give.
  struct Park {
    std::string from, to;
    Park(std::string f, std::string t) : from(std::move(f)), to(std::move(t)) {
      MoveFileA(from.c_str(), to.c_str());
    }
    ~Park() { MoveFileA(to.c_str(), from.c_str()); }
  } park(startup, parked);
  REQUIRE(StartupFolder().empty());

  // Where a shortcut path built without the folder would point.
  const std::string folder = NewCaseFolder();
  // A leftover decoy is deleted first, so that the check after "on" can only see files this run
  // made.
  const std::string decoys[] = {"C:\\Vornik.exe.lnk", folder + "\\Vornik.exe.lnk"};
  for (const std::string& decoy : decoys) DeleteFileA(decoy.c_str());

  Vornik vornik = Vornik::Launch(folder);
  REQUIRE(vornik.WaitReady());
  vornik.PostCommand(expected::kAutoStartCommand);
  REQUIRE(WaitUntil([&] { return ConfigValue(folder, expected::kAutoStartKey) == "1"; }));
  for (const std::string& decoy : decoys) CHECK_FALSE(FileExists(decoy));

  // The decoys are written before turning off, so a delete or overwrite through a wrong path shows
  // as changed or missing content.
  for (const std::string& decoy : decoys) WriteFileBytes(decoy, "decoy");
  REQUIRE(CommandThenQuit(vornik, {expected::kAutoStartCommand}));
  CHECK(ConfigValue(folder, expected::kAutoStartKey) == "0");
  for (const std::string& decoy : decoys) {
    CHECK(ReadFileBytes(decoy) == "decoy");
    DeleteFileA(decoy.c_str());
  }
}
