/*
 * Catches system-wide hotkeys by putting HotkeyWindowProc in front of the target window's own
 * procedure and relays them to OnHotkey. RegisterGlobalHotkey stores the relay window, exit
 * routine and id range in the shared Hotkeys state. HotkeyWindowProc reads that state when
 * WM_HOTKEY arrives. OnHotkey then compares the id with the ids that start-up stored.
 */
#include "forcestop/hotkeys.h"

#include "common/ids.h"
#include "forcestop/force_stop.h"

namespace vornik {

namespace {

LRESULT CALLBACK HotkeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HOTKEY && wParam >= static_cast<WPARAM>(ids::kFirstHotkeyId) &&
      wParam <= Hotkeys.highestId) {
    // Synchronous: OnHotkey runs to its end before the send returns.
    SendMessageA(Hotkeys.relayWindow, ids::kHotkeyRelayMessage, wParam, 0);
  }
  // Every message, a relayed WM_HOTKEY included, still reaches the procedure that was replaced.
  return CallWindowProcA(Hotkeys.savedWindowProc, window, message, wParam, lParam);
}

}  // namespace

std::int32_t RegisterGlobalHotkey(HWND target, HWND relay, UINT modifiers, UINT key,
                                  ExitRoutine onExit) {
  Hotkeys.relayWindow = relay;
  Hotkeys.onExit = onExit;
  // Once a procedure is saved, later registrations leave the window alone, so HotkeyWindowProc
  // does not end up calling itself.
  if (Hotkeys.savedWindowProc == nullptr) {
    Hotkeys.savedWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HotkeyWindowProc)));
  }
  Hotkeys.idCounter += 1;
  // The nth call makes the id kFirstHotkeyId + n - 1 and widens the range that HotkeyWindowProc
  // relays up to it.
  Hotkeys.highestId = static_cast<std::uint32_t>(ids::kFirstHotkeyId) - 1 + Hotkeys.idCounter;
  const auto id = static_cast<std::int32_t>(Hotkeys.highestId);
  return RegisterHotKey(target, id, modifiers, key) ? id : 0;
}

LRESULT OnHotkey(std::int32_t id, std::int32_t) {
  // Two separate tests: the force-stop branch runs to its end first.
  if (id == ForceStopHotkeyId) ForceStopResponse();
  // Calls the exit routine only when one was given at registration.
  if (id == ExitHotkeyId && Hotkeys.onExit) Hotkeys.onExit();
  return 0;
}

}  // namespace vornik
