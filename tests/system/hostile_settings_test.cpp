// Settings files a user, another program or a broken disk may leave behind:
// Vornik starts with what it can read (the defaults where it can read
// nothing), never rewrites the file at start-up, and a flip touches only its
// own key.
#include <doctest.h>

#include <functional>
#include <utility>
#include <vector>

#include "expected_values.h"
#include "driver.h"
#include "flip_checks.h"
#include "settings_file.h"
#include "skips.h"

using namespace test;

namespace {

const std::string kShow = expected::kShowResultKey;
const std::string kAuto = expected::kAutoStartKey;
const std::string kSection = std::string("[") + expected::kSettingsSection + "]\r\n";

std::string Utf16WithMark(const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  for (wchar_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  return bytes;
}

// Bytes that are no text at all: every byte value, NULs and lone lead bytes
// of the code page included, with no line breaks. (Starting with FF FE they
// would read as UTF-16.)
std::string Garbage() {
  std::string bytes;
  for (int round = 0; round < 4; ++round) {
    for (int b = 0; b < 256; ++b) {
      if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
    }
  }
  return bytes;
}

struct Case {
  const char* name;
  // Prepares config.ini in the folder; returns what must keep the file in its
  // state for the run (a lock), if anything.
  std::function<UniqueHandle(const std::string& config)> prepare;
  bool showStartsOn;
  bool autoStartsOn;
  // The bytes after the result-message switch has flipped; none: the path
  // holds no file.
  std::function<std::optional<std::string>(const std::string& before)> afterFlip;
};

UniqueHandle Write(const std::string& config, const std::string& bytes) {
  WriteFileBytes(config, bytes);
  return UniqueHandle();
}

// The file with `key`'s first line changed to `value`: all a flip may change.
std::string WithValue(std::string bytes, const std::string& key, const char* value) {
  const std::string marker = "\r\n" + key + "=";
  size_t at = bytes.find(marker);
  REQUIRE(at != std::string::npos);
  at += marker.size();
  const size_t end = bytes.find("\r\n", at);
  return bytes.replace(at, end - at, value);
}

// Whether the result box follows a force stop: the result-message switch.
bool ForceStopShowsBox(Vornik& vornik) {
  Target target = Target::Launch(NewCaseFolder(), "victim.exe");
  REQUIRE(target.WaitForeground());
  vornik.PostHotkey(kForceStopId);
  REQUIRE(target.process().WaitExit());
  // The result box, if any, is up once the help box asked for after the
  // press has come.
  auto boxes = vornik.HandledAllPosted();
  REQUIRE(boxes.has_value());
  if (boxes->empty()) return false;
  REQUIRE(boxes->size() == 1);
  CloseMessageBox(boxes->front().window);
  REQUIRE(WaitUntil([&] { return !IsWindow(boxes->front().window); }));
  return true;
}

// Runs a flip of the result-message switch to its end: the help box that is
// asked for after it shows once the flip is done.
void FlipShowResult(Vornik& vornik) {
  vornik.PostCommand(expected::kShowResultCommand);
  vornik.PostCommand(expected::kHelpCommand);
  auto box = WaitMessageBox(vornik.process().Id());
  REQUIRE(box.has_value());
  CloseMessageBox(box->window);
  REQUIRE(WaitUntil([&] { return !IsWindow(box->window); }));
}

}  // namespace

TEST_CASE("hostile config.ini files: start-up values, no rewrite, a flip writes only its key") {
  const std::string bigValue(1 << 20, '1');
  const Case cases[] = {
      {"no section of ours",
       [](const std::string& c) { return Write(c, "[other]\r\n" + kShow + "=0\r\n" + kAuto + "=1\r\n"); },
       true, false,
       [](const std::string& before) -> std::optional<std::string> {
         return before + kSection + kShow + "=0\r\n";
       }},
      // Kept byte for byte; our section follows on a line of its own.
      {"binary garbage", [](const std::string& c) { return Write(c, Garbage()); }, true, false,
       [](const std::string& before) -> std::optional<std::string> {
         return before + "\r\n" + kSection + kShow + "=0\r\n";
       }},
      {"a 1 MiB value",
       [&](const std::string& c) {
         return Write(c, kSection + kShow + "=" + bigValue + "\r\n" + kAuto + "=0\r\n");
       },
       false, false,
       [](const std::string& before) -> std::optional<std::string> {
         return WithValue(before, kShow, "1");
       }},
      // Read as Unicode text; written by the platform, which keeps the encoding.
      {"UTF-16 with a byte-order mark",
       [](const std::string& c) {
         return Write(c, Utf16WithMark(L"[enforce stop]\r\n\u5f39\u6846=0\r\n\u81ea\u542f=1\r\n"));
       },
       false, true,
       [](const std::string&) -> std::optional<std::string> {
         return Utf16WithMark(L"[enforce stop]\r\n\u5f39\u6846=1\r\n\u81ea\u542f=1\r\n");
       }},
      // The first of the two counts, and only it is rewritten.
      {"a duplicated key",
       [](const std::string& c) {
         return Write(c, kSection + kShow + "=0\r\n" + kAuto + "=1\r\n" + kShow + "=1\r\n");
       },
       false, true,
       [](const std::string& before) -> std::optional<std::string> {
         return WithValue(before, kShow, "1");
       }},
      {"read-only attribute",
       [](const std::string& c) {
         Write(c, kSection + kShow + "=0\r\n");
         SetFileAttributesA(c.c_str(), FILE_ATTRIBUTE_READONLY);
         return UniqueHandle();
       },
       false, false,
       // Not written, though Wine run as root could replace it.
       [](const std::string& before) -> std::optional<std::string> { return before; }},
      {"a folder named config.ini",
       [](const std::string& c) {
         CreateDirectoryA(c.c_str(), nullptr);
         return UniqueHandle();
       },
       true, false, [](const std::string&) -> std::optional<std::string> { return std::nullopt; }},
      {"locked by another program",
       [](const std::string& c) {
         Write(c, kSection + kShow + "=0\r\n" + kAuto + "=1\r\n");
         return UniqueHandle(CreateFileA(c.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
       },
       true, false,  // nothing can be read: the defaults
       [](const std::string& before) -> std::optional<std::string> { return before; }},
  };
  for (const Case& c : cases) {
    const std::string name = c.name;
    CAPTURE(name);
    const std::string folder = NewCaseFolder();
    const std::string config = ConfigPath(folder);
    DeleteFileA(StartupShortcut().c_str());
    UniqueHandle lock = c.prepare(config);
    const bool isFolder = (GetFileAttributesA(config.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Read past the lock with a handle that shares everything.
    auto bytesNow = [&]() -> std::optional<std::string> {
      if (isFolder) return std::nullopt;
      if (lock) {  // the lock shares nothing, not even with this process
        std::string bytes(GetFileSize(lock.get(), nullptr), '\0');
        DWORD read = 0;
        SetFilePointer(lock.get(), 0, nullptr, FILE_BEGIN);
        ReadFile(lock.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        bytes.resize(read);
        return bytes;
      }
      UniqueHandle file(CreateFileA(config.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
      if (!file) return ReadFileBytes(config);
      std::string bytes(GetFileSize(file.get(), nullptr), '\0');
      DWORD read = 0;
      ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
      bytes.resize(read);
      return bytes;
    };
    const std::optional<std::string> before = isFolder ? std::nullopt : bytesNow();

    Vornik vornik = Vornik::Launch(folder);
    REQUIRE(vornik.WaitReady());
    REQUIRE(vornik.HandledAllPosted().has_value());  // start-up is over
    CHECK(bytesNow() == before);  // start-up only reads

    CHECK(ForceStopShowsBox(vornik) == c.showStartsOn);
    FlipShowResult(vornik);
    const std::optional<std::string> after = bytesNow();
    const std::optional<std::string> expected = c.afterFlip(before.value_or(""));
    CHECK(after.has_value() == expected.has_value());
    if (after && expected) {
      CHECK(after->size() == expected->size());
      CHECK((*after == *expected));  // (not printed: may be 1 MiB)
    }
    CHECK(isFolder == ((GetFileAttributesA(config.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0));

    // Start with Windows flips from the state start-up read: on clears the
    // shortcut, off makes it.
    vornik.PostCommand(expected::kAutoStartCommand);
    REQUIRE(CommandThenQuit(vornik, {}));
    CHECK(FileExists(StartupShortcut()) == !c.autoStartsOn);
    DeleteFileA(StartupShortcut().c_str());

    const bool locked = static_cast<bool>(lock);
    lock.reset();
    SetFileAttributesA(config.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Once the lock is gone the user's bytes are still all there.
    if (locked) CHECK(bytesNow() == before);
  }
}

namespace {

// The exe this suite drives (the 32-bit product in the 32-bit suite).
std::vector<std::pair<std::string, std::string>> BuiltExes() {
  return {{"the exe under test", BuiltVornikPath()}};
}

// A Unix path as Wine shows it, on drive Z:.
std::string OnDriveZ(std::string path) {
  for (char& c : path) c = c == '/' ? '\\' : c;
  return "Z:" + path;
}

}  // namespace

TEST_CASE("a flip on a 64 MiB config.ini: the program runs on, only our lines are added") {
  // Blank lines, as the fault was seen with, and short keys of another section.
  const std::pair<const char*, std::string> lines[] = {{"blank lines", "\n"},
                                                       {"short keys", "a=1\n"}};
  // New lines end as the file's do.
  const std::string added = "[enforce stop]\n" + kShow + "=0\n";
  for (const auto& [shape, line] : lines) {
    std::string original = "[other]\n";
    original.reserve(64 << 20);
    while (original.size() + line.size() <= (64 << 20)) original += line;
    for (const auto& [name, exe] : BuiltExes()) {
      CAPTURE(std::string(shape));
      CAPTURE(name);
      const std::string folder = NewCaseFolder();
      const std::string config = ConfigPath(folder);
      WriteFileBytes(config, original);
      Vornik vornik = Vornik::Start(CopyFileTo(exe, folder, "Vornik.exe"));
      REQUIRE(vornik.WaitReady());
      FlipShowResult(vornik);  // on: writes "0"
      CHECK(vornik.process().Running());
      const std::string after = ReadFileBytes(config);
      CHECK(after.size() == original.size() + added.size());
      CHECK((after == original + added));  // (not printed: 64 MiB)
      CHECK(LeftBeside(config).empty());
      REQUIRE(CommandThenQuit(vornik, {}));
      CHECK(ConfigValue(folder, kShow.c_str()) == "0");
      DeleteFileA(config.c_str());
    }
  }
}

TEST_CASE("the new file cannot be made beside config.ini: the flip is written in place") {
  const std::string folder = NewCaseFolder();
  const std::string config = ConfigPath(folder);
  const std::string original = kSection + kShow + "=1\r\n" + "; kept\r\n";
  WriteFileBytes(config, original);
  Vornik vornik = Vornik::Launch(folder);
  REQUIRE(vornik.WaitReady());
  // A folder where the new content would go.
  const std::string taken = TemporaryNameOf(config, vornik.process().Id());
  REQUIRE(CreateDirectoryA(taken.c_str(), nullptr));
  FlipShowResult(vornik);  // on -> off
  CHECK(ReadFileBytes(config) == WithValue(original, kShow, "0"));
  CHECK(ForceStopShowsBox(vornik) == false);
  // A value that shrinks, then a line that is added, each in place.
  WriteFileBytes(config, WithValue(original, kShow, "yes"));
  FlipShowResult(vornik);  // off -> on
  CHECK(ReadFileBytes(config) == WithValue(original, kShow, "1"));
  const std::string other = "; kept\r\n" + kSection + "z=0\r\n";
  WriteFileBytes(config, other);
  FlipShowResult(vornik);  // on -> off
  CHECK(ReadFileBytes(config) == other + kShow + "=0\r\n");
  RemoveDirectoryA(taken.c_str());
  CHECK(LeftBeside(config).empty());
  REQUIRE(CommandThenQuit(vornik, {}));
}

TEST_CASE("a full disk: the flip's write fails, config.ini stays whole, no new file is left") {
  const std::string disk = OnDriveZ(VORNIK_FULL_DISK);
  ULARGE_INTEGER total = {};
  if (!GetDiskFreeSpaceExA((disk + "\\").c_str(), nullptr, &total, nullptr) ||
      total.QuadPart > (4u << 20)) {
    // ctest's fixture mounts it; what the mount said, when it could not.
    const std::string why = ReadFileBytes(OnDriveZ(VORNIK_FULL_DISK ".unavailable"));
    SKIP_CASE(kNoSmallFileSystem, "no small file system at " << disk << " (ctest's full_disk_mount "
                                      "fixture mounts a tmpfs, which needs the right to mount): "
                                      << (why.empty() ? "not run through ctest?" : why));
  }
  const std::string folder = disk + "\\case";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string config = ConfigPath(folder);
  const std::string filler = disk + "\\filler";
  DeleteFileA(filler.c_str());
  DeleteFileA(config.c_str());
  // The key goes in the middle, and the file fills its last block to the
  // byte: a write in place that grows it runs out of room at the end.
  std::string original = kSection + "z=0\r\n[other]\r\n";
  while (original.size() < 40000) original += "a=1\r\n";
  original += "; " + std::string(4096 - (original.size() + 4) % 4096, 'x') + "\r\n";
  REQUIRE(original.size() % 4096 == 0);
  WriteFileBytes(config, original);

  Vornik vornik = Vornik::Start(CopyFileTo(BuiltVornikPath(), folder, "Vornik.exe"));
  REQUIRE(vornik.WaitReady());
  {
    // Every block taken.
    UniqueHandle fill(CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                                  nullptr));
    REQUIRE(fill);
    const std::string block(4096, 'f');
    DWORD written = 0;
    while (WriteFile(fill.get(), block.data(), 4096, &written, nullptr) && written == 4096) {
    }
  }
  FlipShowResult(vornik);  // on -> off; no room to write
  CHECK(vornik.process().Running());
  CHECK(ReadFileBytes(config) == original);
  CHECK(LeftBeside(config).empty());
  CHECK(ForceStopShowsBox(vornik) == false);  // off for the run

  DeleteFileA(filler.c_str());
  FlipShowResult(vornik);  // off -> on, with room again
  CHECK(ConfigValue(folder, kShow.c_str()) == "1");
  REQUIRE(CommandThenQuit(vornik, {}));
  DeleteFileA(config.c_str());
  DeleteFileA((folder + "\\Vornik.exe").c_str());
  RemoveDirectoryA(folder.c_str());
}

TEST_CASE("ended while it writes the new file: config.ini stays whole, nothing is left beside it") {
  const std::string folder = NewCaseFolder();
  const std::string config = ConfigPath(folder);
  // Large, so that the write takes long enough to be caught in the middle.
  const std::string original(64 << 20, '\n');
  // A write the test did not see in time has ended whole; it is made again
  // from the same file until one is caught. Whether caught or not, the file
  // is whole after the end.
  bool caught = false;
  for (int attempt = 1; attempt <= 5 && !caught; ++attempt) {
    CAPTURE(attempt);
    WriteFileBytes(config, original);
    Vornik vornik = Vornik::Launch(folder);
    REQUIRE(vornik.WaitReady());
    const std::string temporary = TemporaryNameOf(config, vornik.process().Id());
    vornik.PostCommand(expected::kShowResultCommand);
    // The new file exists (a file about to be deleted may refuse to be looked at).
    caught = WaitUntil([&] {
      return GetFileAttributesA(temporary.c_str()) != INVALID_FILE_ATTRIBUTES ||
             GetLastError() == ERROR_ACCESS_DENIED;
    });
    vornik.process().Kill();
    REQUIRE(vornik.process().WaitExit());
    CHECK_FALSE(FileExists(temporary));
    CHECK(LeftBeside(config).empty());
    const std::string after = ReadFileBytes(config);
    CHECK(after.size() >= original.size());
    CHECK((after == original || after == original + "[enforce stop]\n" + kShow + "=0\n"));
  }
  CHECK_MESSAGE(caught, "no write was caught in the middle in 5 tries");
  DeleteFileA(config.c_str());
}

TEST_CASE("a folder where config.ini may be changed but nothing renamed: written in place at once") {
  // Append-only (chattr +a, made for the run by ctest): files can be made and
  // written there, none renamed or removed. The replace is refused for good.
  std::string folder = "Z:" VORNIK_APPEND_ONLY;
  for (char& c : folder) c = c == '/' ? '\\' : c;
  const std::string probe = folder + "\\probe";
  WriteFileBytes(probe, "x");
  DeleteFileA(probe.c_str());
  if (!FileExists(probe)) {
    SKIP_CASE(kNoAppendOnlyFolder, "no append-only folder at " << folder << " (setting it needs CAP_LINUX_IMMUTABLE)");
  }
  const std::string config = ConfigPath(folder);
  const std::string original = kSection + kShow + "=1\r\n" + kAuto + "=0\r\n";
  WriteFileBytes(config, original);
  Vornik vornik = Vornik::Start(CopyFileTo(BuiltVornikPath(), folder, "Vornik.exe"));
  REQUIRE(vornik.WaitReady());
  for (const char* value : {"0", "1"}) {
    CAPTURE(std::string(value));
    CHECK(FlipShowResultTimed(vornik) < 250);
    CHECK(ReadFileBytes(config) == WithValue(original, kShow, value));
  }
  REQUIRE(CommandThenQuit(vornik, {}));
}

TEST_CASE("settings left only under a temporary name are put back, an existing config.ini wins") {
  const std::string left = kSection + kShow + "=0\r\n" + kAuto + "=1\r\n" + "; the user's\r\n";
  const std::string current = kSection + kShow + "=1\r\n";
  struct Case {
    const char* what;
    const char* leftoverName;
    bool configExists;
    bool leftWhileRunning;  // else before the start
  };
  const Case cases[] = {
      {"config.ini.tmp, at start-up", "config.ini.tmp", false, false},
      {"a copy's own temporary name, at start-up", "config.ini.4242.tmp", false, false},
      {"config.ini.tmp, before a write", "config.ini.tmp", false, true},
      {"beside config.ini: left alone", "config.ini.tmp", true, false},
  };
  for (const Case& c : cases) {
    CAPTURE(std::string(c.what));
    const std::string folder = NewCaseFolder();
    const std::string config = ConfigPath(folder);
    const std::string leftover = folder + "\\" + c.leftoverName;
    if (c.configExists) WriteFileBytes(config, current);
    if (!c.leftWhileRunning) WriteFileBytes(leftover, left);
    Vornik vornik = Vornik::Launch(folder);
    REQUIRE(vornik.WaitReady());
    if (c.leftWhileRunning) {
      REQUIRE(vornik.HandledAllPosted().has_value());
      WriteFileBytes(leftover, left);
    }
    // Flipped from what the run found: put back, the result message was off.
    REQUIRE(CommandThenQuit(vornik, {expected::kShowResultCommand}));
    if (c.configExists) {
      CHECK(ReadFileBytes(config) == WithValue(current, kShow, "0"));
      CHECK(ReadFileBytes(leftover) == left);
    } else if (c.leftWhileRunning) {
      // Started from the defaults (on), then the file was put back before the write.
      CHECK(ReadFileBytes(config) == left);
      CHECK(LeftBeside(config).empty());
    } else {
      CHECK(ReadFileBytes(config) == WithValue(left, kShow, "1"));
      CHECK(LeftBeside(config).empty());
    }
  }
}

TEST_CASE("another writer's temporary file held open: a UTF-8 config.ini is still read as UTF-8") {
  // The name an earlier version, or another copy, writes its new content to,
  // held by a virus scanner: it must not be the name of this copy's write,
  // nor of its question to the platform's reader about the UTF-8 mark.
  const std::string showUtf8 = "\xE5\xBC\xB9\xE6\xA1\x86";  // the key in UTF-8
  const std::string file = "\xEF\xBB\xBF[enforce stop]\r\n" + showUtf8 + "=1\r\n";
  const std::string folder = NewCaseFolder();
  const std::string config = ConfigPath(folder);
  WriteFileBytes(config, file);
  const std::string taken = config + ".tmp";
  WriteFileBytes(taken, "another writer's");
  UniqueHandle scanner(CreateFileA(taken.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
  REQUIRE(scanner);
  Vornik vornik = Vornik::Launch(folder);
  REQUIRE(vornik.WaitReady());
  FlipShowResult(vornik);  // on -> off
  // Wine's reader knows the mark: the key's own line changes.
  CHECK(ReadFileBytes(config) == "\xEF\xBB\xBF[enforce stop]\r\n" + showUtf8 + "=0\r\n");
  CHECK(ReadFileBytes(taken) == "another writer's");
  scanner.reset();
  REQUIRE(CommandThenQuit(vornik, {}));
  CHECK(LeftBeside(config) == std::vector<std::string>{"config.ini.tmp"});
}
