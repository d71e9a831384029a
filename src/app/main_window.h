// MainWindow: a hidden top-level window that only carries the tray icon, the
// hotkey registrations, the relay label and the menu. It is never shown.
#pragma once

#include <windows.h>

#include "common/menu.h"

namespace vornik {

// Creates MainWindow (hidden), its relay label and its menu bar. Null on failure.
HWND CreateMainWindow(HINSTANCE instance);

HWND MainWindow();
// The relay label, found as MainWindow's child of its class.
HWND RelayLabel();

// Takes the window icons off MainWindow, if it still exists, and destroys
// them; run as the process ends.
void ReleaseWindowIcons();

}  // namespace vornik
