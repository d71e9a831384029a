/*
 * Lists Wine's standalone tray icon windows and picks out the one that appeared between two such
 * lists, by handle alone.
 */
#include "tray_icons.h"

#include <algorithm>

namespace test {

std::vector<HWND> TrayIconWindows() {
  std::vector<HWND> icons;
  HWND tray = nullptr;
  while ((tray = FindWindowExA(nullptr, tray, "__winex11_standalone_tray", nullptr)) != nullptr) {
    HWND icon = nullptr;
    while ((icon = FindWindowExA(tray, icon, "__winex11_tray_icon", nullptr)) != nullptr) {
      icons.push_back(icon);
    }
  }
  return icons;
}

HWND NewTrayIcon(const std::vector<HWND>& before, const std::vector<HWND>& after) {
  HWND found = nullptr;
  for (HWND icon : after) {
    if (std::find(before.begin(), before.end(), icon) != before.end()) continue;
    // A second new icon gives null: before {A,B}, after {A,C,D}; so does no new icon at all.
    if (found) return nullptr;
    found = icon;
  }
  return found;
}

}  // namespace test
