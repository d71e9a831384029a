// Everything the program keeps for as long as the process runs, in one place,
// each with the reason it cannot live on a stack. Nothing else is global.
// Each is touched only on the GUI thread, except the running playbacks, which
// carry their own lock.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/owners.h"

namespace vornik {

// The hotkey ids that start-up stored (0 for a refused registration): OnHotkey
// runs later, from a message, and tells the two presses apart by them.
extern std::int32_t ForceStopHotkeyId;
extern std::int32_t ExitHotkeyId;

// The title and MessageBox icon (64 or 16) of the latest force stop: the
// action writes them, the response shows them after it has returned. Empty
// and 0 until the first force stop.
extern std::string LastResultTitle;
extern std::int32_t LastResultIcon;

// What HotkeyWindowProc needs when WM_HOTKEY arrives, long after the
// registration that installed it: where to relay, whose procedure it stands
// in front of, and which ids it issued.
using ExitRoutine = void (*)();
struct HotkeyRegistry {
  HWND relayWindow = nullptr;
  WNDPROC savedWindowProc = nullptr;
  std::uint32_t idCounter = 0;
  std::uint32_t highestId = 0;
  ExitRoutine onExit = nullptr;  // what the exit hotkey runs
};
extern HotkeyRegistry Hotkeys;

// The routines EndProgram runs, added at start-up: the end of the process can
// come from any message, far from where they were added.
using CleanupRoutine = void (*)();
extern std::vector<CleanupRoutine> CleanupList;

// MainWindow and what belongs to it for the whole run: the window procedures,
// the menu's check marks and the tray popup all start from it. The shell's
// restart broadcast has its id only at run time. The window icons are loaded
// once and outlive the window: DestroyIcon as the process ends.
struct MainWindowState {
  HWND window = nullptr;
  UINT taskbarCreatedMessage = 0;
  UniqueIcon bigIcon;
  UniqueIcon smallIcon;
};
extern MainWindowState WindowState;

// Two more live beside the types they hold and are listed here for
// completeness: the running playbacks (`Running()` in assets/playback.cpp:
// PlayClip adds, each worker thread removes itself, StopAllClips waits for
// all; guarded by the program's only lock), and the tray icon's handle, kept
// as a property of the window that shows it (tray/tray_icon.cpp).

}  // namespace vornik
