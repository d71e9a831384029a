// System-wide hotkeys: registered on MainWindow, caught by a window procedure
// installed in front of MainWindow's own, relayed through the label to OnHotkey.
#pragma once

#include <windows.h>

#include <cstdint>

#include "common/process_state.h"

namespace vornik {

// The two hotkeys: Control+Windows+Delete stops the foreground program,
// Control+Windows+Escape quits. (WM_HOTKEY reports these modifiers too.)
inline constexpr UINT kHotkeyModifiers = MOD_CONTROL | MOD_WIN;
inline constexpr UINT kForceStopKey = VK_DELETE;
inline constexpr UINT kExitKey = VK_ESCAPE;

// ForceStopHotkeyId and ExitHotkeyId (common/process_state.h) stay 0 until
// start-up stores the registrations' results (0 also for a failure).

// Registers the hotkey on `target` and makes `relay` the window that receives
// HotkeyRelayMessage for every hotkey, and `onExit` what the exit hotkey runs
// (none: the exit hotkey does nothing). Returns the new id (33001, 33002, ...)
// or 0 when the system refused; a refusal still uses up its number.
std::int32_t RegisterGlobalHotkey(HWND target, HWND relay, UINT modifiers, UINT key,
                                  ExitRoutine onExit = nullptr);

// One hotkey press, called through the relay label. The second argument is
// always 0.
LRESULT OnHotkey(std::int32_t id, std::int32_t unused);

}  // namespace vornik
