#include <doctest.h>

#include "common/menu_items.h"
#include "app/pause_clock.h"
#include "common/message_style.h"
#include "common/lead_bytes.h"
#include "common/module_path.h"

using namespace vornik;

TEST_CASE("the module path splits at its last backslash, never inside a double-byte character") {
  // Code page 1252 has no lead bytes: every backslash is a separator.
  const unsigned char kNoRanges[12] = {};
  const LeadBytes cp936 = LeadBytes::FromRanges(kGbkLeadByteRanges, sizeof kGbkLeadByteRanges);
  const LeadBytes cp1252 = LeadBytes::FromRanges(kNoRanges, sizeof kNoRanges);
  struct Split {
    const char* directory;
    const char* fileName;
  };
  struct Case {
    const char* path;
    Split in936;
    Split in1252;
  };
  const Case cases[] = {
      {"C:\\tools\\Vornik.exe", {"C:\\tools", "Vornik.exe"}, {"C:\\tools", "Vornik.exe"}},
      {"C:\\Vornik.exe", {"C:", "Vornik.exe"}, {"C:", "Vornik.exe"}},
      {"Vornik.exe", {"", "Vornik.exe"}, {"", "Vornik.exe"}},
      {"C:\\dir\\", {"C:\\dir", ""}, {"C:\\dir", ""}},
      // "表" is B1 ED, "\x95\x5C" is a GBK character whose trail byte is 0x5C.
      {"C:\\\xB1\xED\\a\x95\x5C.exe", {"C:\\\xB1\xED", "a\x95\x5C.exe"},
       {"C:\\\xB1\xED\\a\x95", ".exe"}},
      {"C:\\a\\\x95\x5C", {"C:\\a", "\x95\x5C"}, {"C:\\a\\\x95", ""}},
      // A lone lead byte at the end is left as it is.
      {"C:\\a\\b\x95", {"C:\\a", "b\x95"}, {"C:\\a", "b\x95"}},
      // "D:\Outils\Sécurité\Vornik.exe" and "C:\Café\Vornik.exe" in 1252: é
      // is E9, which GBK takes for a lead byte.
      {"D:\\Outils\\S\xE9" "curit\xE9\\Vornik.exe", {"D:\\Outils", "S\xE9" "curit\xE9\\Vornik.exe"},
       {"D:\\Outils\\S\xE9" "curit\xE9", "Vornik.exe"}},
      {"C:\\Caf\xE9\\Vornik.exe", {"C:", "Caf\xE9\\Vornik.exe"}, {"C:\\Caf\xE9", "Vornik.exe"}},
  };
  for (const Case& c : cases) {
    CAPTURE(c.path);
    const ModulePath in936 = SplitModulePath(c.path, cp936);
    CHECK(in936.directory == c.in936.directory);
    CHECK(in936.fileName == c.in936.fileName);
    const ModulePath in1252 = SplitModulePath(c.path, cp1252);
    CHECK(in1252.directory == c.in1252.directory);
    CHECK(in1252.fileName == c.in1252.fileName);
  }
}

TEST_CASE("lead bytes come from the code page's ranges") {
  // A zero pair ends the list: what follows it is not read. Code page 932
  // has two ranges.
  const unsigned char gbkRanges[12] = {0x81, 0xFE, 0, 0, 0x20, 0x30};
  const unsigned char sjisRanges[12] = {0x81, 0x9F, 0xE0, 0xFC};
  const LeadBytes gbk = LeadBytes::FromRanges(gbkRanges, sizeof gbkRanges);
  const LeadBytes sjis = LeadBytes::FromRanges(sjisRanges, sizeof sjisRanges);
  for (unsigned c = 0; c < 256; ++c) {
    CAPTURE(c);
    const auto byte = static_cast<unsigned char>(c);
    CHECK(gbk.IsLead(byte) == (c >= 0x81 && c <= 0xFE));
    CHECK(sjis.IsLead(byte) == ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)));
    CHECK_FALSE(LeadBytes().IsLead(byte));
  }
}

TEST_CASE("message boxes are task-modal unless already system-modal") {
  CHECK(MessageBoxStyle(48) == (48 | 0x2000));
  CHECK(MessageBoxStyle(0x10040) == (0x10040 | 0x2000));
  CHECK(MessageBoxStyle(0x1000 | 16) == (0x1000 | 16));
  CHECK(MessageBoxStyle(0x2000 | 64) == (0x2000 | 64));
}

TEST_CASE("the exit pause ends only after its time, also across the tick wrap") {
  CHECK_FALSE(PauseOver(1000, 1000, 300));
  CHECK_FALSE(PauseOver(1000, 1300, 300));
  CHECK(PauseOver(1000, 1301, 300));
  // Started 100 ms before the 32-bit counter wraps.
  const std::uint32_t start = 0xFFFFFFFFu - 99;
  CHECK_FALSE(PauseOver(start, 50, 300));
  CHECK_FALSE(PauseOver(start, 200, 300));
  CHECK(PauseOver(start, 201, 300));
}

TEST_CASE("menu items: command identifier is 20000 + position, only the first switch starts checked") {
  for (std::size_t i = 0; i < kMenuItems.size(); ++i) {
    CAPTURE(i);
    CHECK(kMenuItems[i].command == 20000 + i);
    CHECK(static_cast<std::size_t>(kMenuItems[i].item) == i);
    CHECK(kMenuItems[i].level == (i == 0 ? 0 : 1));
    CHECK(kMenuItems[i].initialFlags == (i == 1 ? kItemChecked : 0u));
  }
}
