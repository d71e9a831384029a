// The model of the platform's profile reader, which the native tests and the
// fuzz target hold the editor to, against the real GetPrivateProfileStringA;
// and the editor's output read back by the real reader. On a table of the
// file shapes hand edits and other editors leave, and on files made at random
// from the pieces that decide how a file is read.
#include <doctest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "expected_values.h"
#include "driver.h"
#include "ini_reader_model.h"
#include "tray/ini_edit.h"
#include "tray/settings.h"

using namespace vornik;

namespace {

constexpr char kDefault[] = "<default>";
constexpr char kShow[] = "\xB5\xAF\xBF\xF2";             // 弹框 in GBK
constexpr char kShowUtf8[] = "\xE5\xBC\xB9\xE6\xA1\x86";  // 弹框 in UTF-8

template <std::size_t N>
std::string B(const char (&bytes)[N]) {
  return std::string(bytes, N - 1);
}

// A name as the real reader is asked for it, and as it stands in the file.
struct Name {
  std::string asked;
  std::string inFile;
};

std::vector<Name> Names(const std::vector<std::string>& plain, bool utf8) {
  std::vector<Name> names;
  for (const std::string& name : plain) names.push_back({name, name});
  names.push_back({kShow, utf8 ? kShowUtf8 : kShow});
  return names;
}

const std::vector<std::string> kSections = {"enforce stop", "other", "x", "enforce stop]", ""};
const std::vector<std::string> kKeys = {"k", "z", "a", "[x", "k "};

class Files {
 public:
  Files() : folder_(test::NewCaseFolder()) {}

  // A file of its own for each case: the reader may keep what it read of a
  // file in memory.
  std::string Write(const std::string& bytes) {
    const std::string path = folder_ + "\\" + std::to_string(count_++) + ".ini";
    test::WriteFileBytes(path, bytes);
    return path;
  }

 private:
  std::string folder_;
  int count_ = 0;
};

std::string RealRead(const std::string& path, const std::string& section, const std::string& key) {
  char value[512] = {};
  GetPrivateProfileStringA(section.c_str(), key.c_str(), kDefault, value, sizeof value,
                           path.c_str());
  return value;
}

bool IsAscii(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Model and real reader agree on every name asked of the file: on whether
// the key is found, and on its value where that is plain ASCII (other bytes
// come back through the code page's conversion).
void CheckModelReadsAsReal(Files& files, const std::string& bytes) {
  const IniEncoding encoding = EncodingOf(bytes);
  if (encoding == IniEncoding::Utf16) return;
  const bool utf8 = encoding == IniEncoding::Utf8;
  const std::string path = files.Write(bytes);
  const model::Profile profile(bytes, encoding, AnsiTextRules());
  for (const Name& section : Names(kSections, utf8)) {
    for (const Name& key : Names(kKeys, utf8)) {
      CAPTURE(section.asked);
      CAPTURE(key.asked);
      const std::string real = RealRead(path, section.asked, key.asked);
      const std::string modelled = profile.Read(section.inFile, key.inFile, kDefault);
      CHECK((real == kDefault) == (modelled == kDefault));
      if (IsAscii(modelled)) CHECK(real == modelled);
    }
  }
}

// The editor's output, read by the real reader: the new value, and every
// other name as before.
void CheckEditReadsBack(Files& files, const std::string& bytes, const Name& key) {
  const IniEncoding encoding = EncodingOf(bytes);
  if (encoding == IniEncoding::Utf16) return;
  const bool utf8 = encoding == IniEncoding::Utf8;
  const std::string section = expected::kSettingsSection;
  const std::string before = files.Write(bytes);
  for (const char* value : {"0", "1"}) {
    CAPTURE(std::string(value));
    const std::string after =
        files.Write(WithIniValue(bytes, encoding, AnsiTextRules(), section,
                                 utf8 ? key.inFile : key.asked, value));
    CHECK(RealRead(after, section, key.asked) == value);
    for (const Name& s : Names(kSections, utf8)) {
      for (const Name& k : Names(kKeys, utf8)) {
        // (The reader trims the names it is asked for.)
        if (s.asked == section && k.asked.substr(0, k.asked.find(' ')) == key.asked) continue;
        CAPTURE(s.asked);
        CAPTURE(k.asked);
        CHECK(RealRead(after, s.asked, k.asked) == RealRead(before, s.asked, k.asked));
      }
    }
  }
}

// The shapes a hand edit or another editor leaves, and the corners of the
// reader's rules.
const std::vector<std::string> kTable = {
    "",
    "[enforce stop]\r\nk=1\r\n",
    "[enforce stop]\rk=1\rz=2\r",
    "[enforce stop]\nk=1\n",
    "[enforce stop]\nk=1",
    "\xEF\xBB\xBF[other]\r\nleft = 10\r\n\r\n[enforce stop]\r\n\xE5\xBC\xB9\xE6\xA1\x86=0\r\n",
    "\xEF\xBB\xBF[enforce stop]\r\n\xB5\xAF\xBF\xF2=0\r\n",
    "[enforce stop\r\nk=1\r\n",
    "[x]\r\n[enforce stop\r\nk=1\r\n",
    "[enforce stop]\r\n  k  =  2  \r\n",
    "[enforce stop]\r\na=1\r\n[enforce stop]\r\nk=2\r\n",
    "[enforce stop]\r\nk=1\r\n[enforce stop]\r\nk=2\r\n",
    "[enforce stop]\r\nk\r\nk=2\r\n",
    "[enforce stop]\r\n k \r\n",
    "[ Enforce STOP ]\r\nK=2\r\n",
    "[\x1A" "enforce stop\v]\f\r\n\t\x1Ak\v=\f2\r\n",
    "[enforce stop]\r\nz=\x81\nk=2\r\n",
    "[enforce stop]\r\nz=\x81\rk=2\r\n",
    "[enforce stop]\r\nk\x81=2\r\n",
    "[enforce stop\x81]\r\nk=2\r\n",
    "[enforce stop]]\r\nk=2\r\n",
    "[enforce stop]x]\r\nk=2\r\n",
    "[enforce stop] ; note\r\nk=2\r\n",
    B("[enforce stop\0x]\r\nk\0y=2\r\n"),
    B("[enforce stop \0x]\r\nk=2\r\n"),
    B("[enforce stop]\r\nk \0=2\r\nk\0 =3\r\n"),
    B("[enforce stop]\r\n\0k=2\r\n"),
    "[enforce stop]\r\nk=a=b\r\n",
    "[enforce stop]\r\nk=\"2\"\r\n",
    "[enforce stop]\r\n=5\r\nk=2\r\n",
    "k=1\r\n[enforce stop]\r\nz=2\r\n",
    "[enforce stop]\r\n[]\r\nk=2\r\n",
    "[enforce stop]\r\n\xA1\xA1k=2\r\n",
    "[enforce stop]\r\nz=2\x81",
    "\xEF\xBB\xBF[enforce stop]\nz=\xE5\nk=0\n",
};

// A file made of the pieces that decide how a file is read.
std::string RandomFile(std::uint32_t& seed) {
  static const std::vector<std::string> pieces = {
      "[", "]", "=", "\r", "\n", "\r\n", " ", "\t", "\x1A", B("\0"), "\x81", "enforce stop",
      "k", "z", kShow, "0", "1", "x", "[enforce stop]\r\n", "k=0\r\n", "\xEF\xBB\xBF"};
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  std::string file;
  const unsigned count = next() % 16;
  for (unsigned i = 0; i < count; ++i) file += pieces[next() % pieces.size()];
  return file;
}

}  // namespace

TEST_CASE("the model reads as GetPrivateProfileStringA reads") {
  REQUIRE(GetACP() == 936);
  // The rules the program takes from the system are the model's GBK.
  CHECK(AnsiTextRules().leadByte == model::GbkRules().leadByte);
  Files files;
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    CAPTURE(i);
    CheckModelReadsAsReal(files, kTable[i]);
  }
  std::uint32_t seed = 13;
  for (int i = 0; i < 400; ++i) {
    const std::string file = RandomFile(seed);
    CAPTURE(i);
    CheckModelReadsAsReal(files, file);
  }
}

TEST_CASE("after the editor, GetPrivateProfileStringA reads the new value and the rest as before") {
  Files files;
  const std::vector<Name> keys = {{"k", "k"}, {kShow, kShowUtf8}};
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    for (const Name& key : keys) {
      CAPTURE(i);
      CAPTURE(key.asked);
      CheckEditReadsBack(files, kTable[i], key);
    }
  }
  std::uint32_t seed = 7;
  for (int i = 0; i < 200; ++i) {
    const std::string file = RandomFile(seed);
    CAPTURE(i);
    CheckEditReadsBack(files, file, keys[i % 2]);
  }
}
