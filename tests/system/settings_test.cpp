// The settings file driven from outside: what start-up reads, what each flip
// writes, and that nothing else is touched.
#include <doctest.h>

#include "expected_values.h"
#include "box_checks.h"
#include "driver.h"
#include "flip_checks.h"
#include "settings_file.h"

using namespace test;

namespace {

const char* const kShow = expected::kShowResultKey;
const char* const kAuto = expected::kAutoStartKey;

}  // namespace

TEST_CASE("first run: no file until a switch flips, then exactly the written bytes") {
  CleanStartupFolder cleanStartup;
  Vornik vornik = Vornik::LaunchReady();
  const std::string config = ConfigPath(vornik.Folder());
  REQUIRE(vornik.HandledAllPosted().has_value());  // start-up is over
  CHECK_FALSE(FileExists(config));

  // Result message starts on: the first flip writes "0", the second "1".
  vornik.PostCommand(expected::kShowResultCommand);
  CHECK(WaitUntil([&] { return ReadFileBytes(config) == ConfigBytes({{kShow, "0"}}); }));
  vornik.PostCommand(expected::kShowResultCommand);
  CHECK(WaitUntil([&] { return ReadFileBytes(config) == ConfigBytes({{kShow, "1"}}); }));

  // Start with Windows starts off: its flips write "1" then "0", after the
  // other key, which keeps its value.
  vornik.PostCommand(expected::kAutoStartCommand);
  CHECK(WaitUntil(
      [&] { return ReadFileBytes(config) == ConfigBytes({{kShow, "1"}, {kAuto, "1"}}); }));
  vornik.PostCommand(expected::kAutoStartCommand);
  CHECK(WaitUntil(
      [&] { return ReadFileBytes(config) == ConfigBytes({{kShow, "1"}, {kAuto, "0"}}); }));
  CHECK(vornik.process().Running());
  CHECK(MessageBoxesOf(vornik.process().Id()).empty());
}

TEST_CASE("the switches chosen from the tray popup with their mnemonics") {
  CleanStartupFolder cleanStartup;
  Vornik vornik = Vornik::LaunchReady();
  const std::string config = ConfigPath(vornik.Folder());
  const DWORD pid = vornik.process().Id();
  struct Step {
    UINT key;  // the item's mnemonic
    std::string bytes;
  };
  const Step steps[] = {
      {'S', ConfigBytes({{kShow, "0"}})},
      {'Z', ConfigBytes({{kShow, "0"}, {kAuto, "1"}})},
      {'S', ConfigBytes({{kShow, "1"}, {kAuto, "1"}})},
  };
  for (const Step& step : steps) {
    CAPTURE(step.key);
    vornik.PostTrayCallback(WM_RBUTTONUP);
    HWND popup = WaitPopupMenu(pid);
    REQUIRE(popup != nullptr);
    PostKeyPress(popup, step.key);
    CHECK(WaitUntil([&] { return ReadFileBytes(config) == step.bytes; }));
    REQUIRE(WaitUntil([&] { return PopupMenuOf(pid) == nullptr; }));
  }
  CHECK(FileExists(StartupShortcut()));
}

TEST_CASE("start-up values: each switch starts as its key says") {
  // The next flip writes the opposite of the check mark it finds, so the
  // value it writes shows how start-up set the switch.
  struct Case {
    const char* key;
    std::uint32_t command;
    std::optional<std::string> value;  // none: the key is missing
    bool startsOn;
  };
  const Case cases[] = {
      {kShow, expected::kShowResultCommand, "1", true},
      {kShow, expected::kShowResultCommand, "0", false},
      {kShow, expected::kShowResultCommand, "yes", false},
      {kShow, expected::kShowResultCommand, "01", false},
      {kShow, expected::kShowResultCommand, "", false},
      {kShow, expected::kShowResultCommand, std::nullopt, true},
      {kAuto, expected::kAutoStartCommand, "0", false},
      {kAuto, expected::kAutoStartCommand, "1", true},
      {kAuto, expected::kAutoStartCommand, "x", true},
      {kAuto, expected::kAutoStartCommand, "", true},
      {kAuto, expected::kAutoStartCommand, std::nullopt, false},
  };
  for (const Case& c : cases) {
    CAPTURE(c.key);
    CAPTURE(c.value.value_or("<missing>"));
    CleanStartupFolder cleanStartup;
    const std::string folder = NewCaseFolder();
    // The file always exists; a missing key sits beside an unrelated one.
    const std::string original =
        c.value ? ConfigBytes({{c.key, c.value->c_str()}}) : ConfigBytes({{"other", "1"}});
    WriteFileBytes(ConfigPath(folder), original);

    Vornik vornik = Vornik::Launch(folder);
    REQUIRE(vornik.WaitReady());
    // Start-up only reads the file, and touches no start-up shortcut.
    CHECK(ReadFileBytes(ConfigPath(folder)) == original);
    CHECK_FALSE(FileExists(StartupShortcut()));

    REQUIRE(CommandThenQuit(vornik, {c.command}));
    CHECK(ConfigValue(folder, c.key) == (c.startsOn ? "0" : "1"));
  }
}

TEST_CASE("flipping one switch rewrites only its own value") {
  CleanStartupFolder cleanStartup;
  const std::string kept = "; kept\r\n[other]\r\na=b\r\n";
  struct Case {
    const char* name;
    std::uint32_t command;
    std::string expected;
  };
  const Case cases[] = {
      {"result message", expected::kShowResultCommand,
       kept + ConfigBytes({{kAuto, "x"}, {kShow, "1"}, {"extra", "1"}})},
      {"start with Windows", expected::kAutoStartCommand,
       kept + ConfigBytes({{kAuto, "0"}, {kShow, "yes"}, {"extra", "1"}})},
  };
  for (const Case& c : cases) {
    CAPTURE(c.name);
    const std::string folder = NewCaseFolder();
    WriteFileBytes(ConfigPath(folder), kept + ConfigBytes({{kAuto, "x"}, {kShow, "yes"}, {"extra", "1"}}));
    Vornik vornik = Vornik::Launch(folder);
    REQUIRE(vornik.WaitReady());
    REQUIRE(CommandThenQuit(vornik, {c.command}));
    CHECK(ReadFileBytes(ConfigPath(folder)) == c.expected);
  }
}

TEST_CASE("a flip survives a restart; two flips from on leave \"1\"") {
  // Each run starts from what the one before wrote.
  struct Run {
    std::initializer_list<std::uint32_t> commands;
    const char* written;
  };
  const Run runs[] = {
      {{expected::kShowResultCommand, expected::kShowResultCommand}, "1"},
      {{expected::kShowResultCommand}, "0"},  // on: writes "0"
      {{expected::kShowResultCommand}, "1"},  // off: writes "1"
  };
  const std::string folder = NewCaseFolder();
  int run = 0;
  for (const Run& r : runs) {
    CAPTURE(++run);
    Vornik vornik = Vornik::Launch(folder);
    REQUIRE(vornik.WaitReady());
    REQUIRE(CommandThenQuit(vornik, r.commands));
    CHECK(ReadFileBytes(ConfigPath(folder)) == ConfigBytes({{kShow, r.written}}));
  }
}

TEST_CASE("only the config.ini beside the executable counts") {
  CleanStartupFolder cleanStartup;
  // Where a bare file name or the current directory would lead.
  char windowsDir[MAX_PATH] = {};
  GetWindowsDirectoryA(windowsDir, sizeof windowsDir);
  const std::string elsewhere = ConfigBytes({{kShow, "0"}, {kAuto, "1"}});
  const std::string decoys[] = {ConfigPath(windowsDir), ConfigPath(NewCaseFolder())};
  for (const std::string& decoy : decoys) WriteFileBytes(decoy, elsewhere);

  const std::string folder = NewCaseFolder();
  Vornik vornik = Vornik::Launch(folder);
  REQUIRE(vornik.WaitReady());
  REQUIRE(CommandThenQuit(vornik, {expected::kShowResultCommand, expected::kAutoStartCommand}));
  // Started from the defaults, not from the decoys.
  CHECK(ReadFileBytes(ConfigPath(folder)) == ConfigBytes({{kShow, "0"}, {kAuto, "1"}}));
  CHECK(ConfigValue(folder, kShow) == "0");
  for (const std::string& decoy : decoys) {
    CHECK(ReadFileBytes(decoy) == elsewhere);
    DeleteFileA(decoy.c_str());
  }
}

TEST_CASE("a flip while another program holds config.ini open is saved, and the window answers meanwhile") {
  // Open as log viewers, editors, sync agents and scripts keep it (fopen's
  // sharing): others may read and write, but not delete or replace it.
  struct Case {
    const char* what;
    DWORD access;
  };
  const Case cases[] = {
      {"a reader", GENERIC_READ},
      {"a writer that lets others write", GENERIC_READ | GENERIC_WRITE},
  };
  for (const Case& c : cases) {
    CAPTURE(std::string(c.what));
    const std::string folder = NewCaseFolder();
    const std::string config = ConfigPath(folder);
    WriteFileBytes(config, ConfigBytes({{kShow, "1"}, {kAuto, "0"}}));
    Vornik vornik = Vornik::Launch(folder);
    REQUIRE(vornik.WaitReady());
    UniqueHandle holder(CreateFileA(config.c_str(), c.access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
    REQUIRE(holder);
    // on -> off, held all along: a hotkey pressed meanwhile waits no longer.
    CHECK(FlipShowResultTimed(vornik) < 250);
    CHECK(ReadFileBytes(config) == ConfigBytes({{kShow, "0"}, {kAuto, "0"}}));
    holder.reset();
    CHECK(ReadFileBytes(config) == ConfigBytes({{kShow, "0"}, {kAuto, "0"}}));
    CHECK(LeftBeside(config).empty());
    QUIT(vornik);
  }
}

TEST_CASE("a read-only config.ini: the switch still flips for the run, nothing breaks") {
  const std::string folder = NewCaseFolder();
  const std::string config = ConfigPath(folder);
  const std::string original = ConfigBytes({{kShow, "1"}});
  WriteFileBytes(config, original);
  SetFileAttributesA(config.c_str(), FILE_ATTRIBUTE_READONLY);
  // Wine run as root writes a read-only file all the same; a handle that
  // shares reading only makes every write fail, as the attribute does for a
  // normal user.
  UniqueHandle readOnly(CreateFileA(config.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
  REQUIRE(readOnly);

  Vornik vornik = Vornik::Launch(folder);
  REQUIRE(vornik.WaitReady());
  vornik.PostCommand(expected::kShowResultCommand);  // on -> off; the write fails
  CHECK_QUIET(vornik);
  CHECK(ReadFileBytes(config) == original);

  // Writable again: the next flip finds the switch off and writes "1".
  readOnly.reset();
  SetFileAttributesA(config.c_str(), FILE_ATTRIBUTE_NORMAL);
  REQUIRE(CommandThenQuit(vornik, {expected::kShowResultCommand}));
  CHECK(ConfigValue(folder, kShow) == "1");
}

TEST_CASE("the result-message switch decides whether a force stop shows its box") {
  // The switch as start-up leaves it, then flipped `flips` times in the run.
  struct Case {
    std::optional<std::string> startValue;  // none: no config.ini
    int flips;
    bool boxShown;
  };
  const Case cases[] = {
      {std::nullopt, 0, true}, {"1", 0, true},  {"0", 0, false},
      {"yes", 0, false},       {"1", 1, false}, {"0", 1, true},
  };
  for (const Case& c : cases) {
    CAPTURE(c.startValue.value_or("<no file>"));
    CAPTURE(c.flips);
    const std::string folder = NewCaseFolder();
    if (c.startValue) WriteFileBytes(ConfigPath(folder), ConfigBytes({{kShow, c.startValue->c_str()}}));
    Vornik vornik = Vornik::Launch(folder);
    REQUIRE(vornik.WaitReady());
    for (int i = 0; i < c.flips; ++i) vornik.PostCommand(expected::kShowResultCommand);

    Target target = Target::Launch(NewCaseFolder(), "victim.exe");
    REQUIRE(target.WaitForeground());
    vornik.PostHotkey(kForceStopId);
    // The force stop runs in full either way.
    REQUIRE(target.process().WaitExit());
    CHECK(target.process().ExitCode() == 0);
    if (c.boxShown) {
      auto box = WaitMessageBox(vornik.process().Id());
      REQUIRE(box.has_value());
      CHECK(box->title == expected::kSuccessTitle);
      CloseMessageBox(box->window);
    } else {
      CHECK_QUIET(vornik);
    }
    REQUIRE(CommandThenQuit(vornik, {}));
  }
}

TEST_CASE("a flip reads back after a restart, whatever shape the file has; only its line changes") {
  // Each file starts with the result message on. Three runs flip it off, on
  // and off again; each run starts from what the one before wrote, as the
  // platform's reader reads it. '\x01' in `written` stands for the value.
  const std::string show = kShow;
  const std::string showUtf8 = "\xE5\xBC\xB9\xE6\xA1\x86";  // the key in UTF-8
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string original;
    std::string written;
  };
  const Case cases[] = {
      {"LF only", "[enforce stop]\n" + show + "=1\nz=0\n", "[enforce stop]\n" + show + "=\x01\nz=0\n"},
      {"CR only", "[x]\ra=1\r[enforce stop]\r" + show + "=1\rz=0\r",
       "[x]\ra=1\r[enforce stop]\r" + show + "=\x01\rz=0\r"},
      {"CR only, the key missing", "[enforce stop]\rz=0\r[x]\r",
       "[enforce stop]\rz=0\r" + show + "=\x01\r[x]\r"},
      {"no final line ending", "[enforce stop]\r\nz=0\r\n" + show + "=1",
       "[enforce stop]\r\nz=0\r\n" + show + "=\x01"},
      {"a UTF-8 byte-order mark", mark + "[other]\r\nleft = 10\r\n\r\n[enforce stop]\r\n" + showUtf8 + "=1\r\n\r\n",
       mark + "[other]\r\nleft = 10\r\n\r\n[enforce stop]\r\n" + showUtf8 + "=\x01\r\n\r\n"},
      {"a header without its ']'", "[enforce stop\r\n" + show + "=0\r\n",
       "[enforce stop\r\n" + show + "=0\r\n[enforce stop]\r\n" + show + "=\x01\r\n"},
      {"spaces around '='", "[enforce stop]\r\n  " + show + "  =  1  \r\nz = 0\r\n",
       "[enforce stop]\r\n" + show + "=\x01\r\nz = 0\r\n"},
      {"duplicated sections", "[enforce stop]\r\nz=0\r\n[x]\r\n[enforce stop]\r\n" + show + "=0\r\n",
       "[enforce stop]\r\nz=0\r\n" + show + "=\x01\r\n[x]\r\n[enforce stop]\r\n" + show + "=0\r\n"},
      {"a key line without '='", "[enforce stop]\r\n " + show + " \r\n" + show + "=0\r\n",
       "[enforce stop]\r\n" + show + "=\x01\r\n" + show + "=0\r\n"},
  };
  for (const Case& c : cases) {
    CAPTURE(std::string(c.name));
    const std::string folder = NewCaseFolder();
    const std::string config = ConfigPath(folder);
    WriteFileBytes(config, c.original);
    for (const char* value : {"0", "1", "0"}) {
      CAPTURE(std::string(value));
      Vornik vornik = Vornik::Launch(folder);
      REQUIRE(vornik.WaitReady());
      REQUIRE(CommandThenQuit(vornik, {expected::kShowResultCommand}));
      std::string expected = c.written;
      expected.replace(expected.find('\x01'), 1, value);
      CHECK(ReadFileBytes(config) == expected);
      CHECK(ConfigValue(folder, kShow) == value);
      CHECK(LeftBeside(config).empty());
    }
  }
}
