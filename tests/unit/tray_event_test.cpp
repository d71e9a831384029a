// The shell's mouse messages as tray events, and the tip as the icon record
// holds it.
#include <doctest.h>

#include <string>
#include <tuple>

#include "tray/tray_event.h"

using namespace vornik;

TEST_CASE("the mouse message in lParam gives the tray event") {
  struct Case {
    std::uintptr_t lParam;
    int kind;
  };
  const Case cases[] = {
      {0x0202, kTrayLeftClick},    // WM_LBUTTONUP
      {0x0203, kTrayDoubleClick},  // WM_LBUTTONDBLCLK
      {0x0205, kTrayMenuRequest},  // WM_RBUTTONUP
      {0x007B, kTrayMenuRequest},  // WM_CONTEXTMENU
      {0x0200, kNoTrayEvent},      // WM_MOUSEMOVE
      {0x0201, kNoTrayEvent},      // WM_LBUTTONDOWN
      {0x0204, kNoTrayEvent},      // WM_RBUTTONDOWN
      {0x0206, kNoTrayEvent},      // WM_RBUTTONDBLCLK
      {0x0208, kNoTrayEvent},      // WM_MBUTTONUP
      {0x0400, kNoTrayEvent},      // NIN_SELECT
      {0x0000, kNoTrayEvent},
      {0x00640203, kNoTrayEvent},  // a message with the icon id in the high word
  };
  for (const Case& c : cases) {
    CAPTURE(c.lParam);
    CHECK(TrayEventKindOf(c.lParam) == c.kind);
  }
}

TEST_CASE("the tip is copied with a 62-byte limit into a zeroed 64-byte field") {
  const std::string b62(62, 'b'), c63(63, 'c'), a70(70, 'a');
  // 30 GBK characters ("版") and one more, after 2 or 1 ASCII bytes: the 30th
  // ends at byte 62, or the 31st would straddle it.
  std::string han30;
  for (int i = 0; i < 30; ++i) han30 += "\xB0\xE6";
  const std::string endsAt62 = "ab" + han30 + "\xB0\xE6";
  const std::string straddles = "a" + han30 + "\xB0\xE6";
  struct Case {
    const char* name;
    const char* tip;
    std::string kept936;
    std::string kept1252;  // 1252 has no lead bytes: always the first 62 bytes
  };
  const Case cases[] = {
      {"short", "Vornik", "Vornik", "Vornik"},
      {"none", nullptr, "", ""},
      {"empty", "", "", ""},
      {"exactly 62", b62.c_str(), b62, b62},
      {"63 cut to 62", c63.c_str(), c63.substr(0, 62), c63.substr(0, 62)},
      {"70 cut to 62", a70.c_str(), a70.substr(0, 62), a70.substr(0, 62)},
      {"a double-byte character ends at byte 62", endsAt62.c_str(), endsAt62.substr(0, 62),
       endsAt62.substr(0, 62)},
      {"a double-byte character would straddle the limit", straddles.c_str(),
       straddles.substr(0, 61), straddles.substr(0, 62)},
  };
  for (const Case& c : cases) {
    CAPTURE(c.name);
    for (const auto& [codePage, leadBytes, kept] :
         {std::tuple{936, GbkLeadBytes(), c.kept936}, std::tuple{1252, LeadBytes(), c.kept1252}}) {
      CAPTURE(codePage);
      char field[kTipFieldSize + 1];
      std::string(sizeof field, '\x55').copy(field, sizeof field);  // stale bytes
      CopyTrayTip(field, c.tip, leadBytes);
      CHECK(std::string(field, kept.size()) == kept);
      for (std::size_t i = kept.size(); i < kTipFieldSize; ++i) {
        CAPTURE(i);
        REQUIRE(field[i] == 0);
      }
      CHECK(field[kTipFieldSize] == '\x55');  // nothing written past the field
    }
  }
}
