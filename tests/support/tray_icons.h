// Tray icons as Wine shows them on an X server without a desktop: a child
// window of class "__winex11_tray_icon" per icon, inside explorer's top-level
// "__winex11_standalone_tray". They belong to explorer, not to the icon's
// owner, and carry no text: count them, or tell a new one by its handle.
#pragma once

#include <windows.h>

#include <vector>

namespace test {

std::vector<HWND> TrayIconWindows();
// The tray icon window that is in `after` and not in `before`, if exactly one.
HWND NewTrayIcon(const std::vector<HWND>& before, const std::vector<HWND>& after);

}  // namespace test
