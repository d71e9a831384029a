#include "app/main_window.h"

#include "app/lifecycle.h"
#include "common/ids.h"
#include "common/menu.h"
#include "common/owners.h"
#include "common/process_state.h"
#include "common/texts.h"
#include "forcestop/hotkeys.h"
#include "tray/help.h"
#include "tray/settings.h"
#include "tray/startup_entry.h"
#include "tray/tray_event.h"
#include "tray/tray_icon.h"
#include "tray/tray_menu.h"

namespace vornik {

namespace {

// Menu commands from the tray popup. Each runs its handler to its end.
void OnCommand(UINT command) {
  switch (command) {
    case ids::kShowResultCommand:
      ToggleShowResult();
      break;
    case ids::kAutoStartCommand:
      ToggleAutoStart();
      break;
    case ids::kHelpCommand:
      ShowHelp();
      break;
    case ids::kExitCommand:
      ExitSequence();
    default:
      break;
  }
}

void OnDestroy(HWND window) {
  // Take the menu bar off before destroying it, so the window never points at
  // a dead menu.
  HMENU bar = GetMenu(window);
  SetMenu(window, nullptr);
  if (bar) DestroyMenu(bar);
  SetTrayIcon(window, nullptr, 0, nullptr);
  PostQuitMessage(0);
}

// The shell reports a click on the tray icon.
void OnTrayCallback(LPARAM lParam) {
  const int kind = TrayEventKindOf(static_cast<std::uintptr_t>(lParam));
  if (kind != kNoTrayEvent) OnTrayEvent(kind);
}

// The shell has restarted and forgotten the tray icon.
void OnTaskbarCreated(HWND window) { AddTrayIconAgain(window, texts::kTrayTip); }

// Dispatch only. WM_HOTKEY is not among the cases: the procedure that start-up
// installs in front of this one (forcestop/hotkeys.cpp) relays it to the label,
// whose procedure below calls OnHotkey, and then hands it on to this one.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const UINT taskbarCreated = WindowState.taskbarCreatedMessage;
  if (taskbarCreated != 0 && message == taskbarCreated) {
    OnTaskbarCreated(window);
    return 0;
  }
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_DESTROY:
      OnDestroy(window);
      return 0;
    case ids::kTrayCallbackMessage:
      OnTrayCallback(lParam);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// The relay label turns HotkeyRelayMessage into a call of OnHotkey, with the
// message's wParam and lParam as its two arguments.
LRESULT CALLBACK RelayLabelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == ids::kHotkeyRelayMessage) {
    return OnHotkey(static_cast<int>(wParam), static_cast<int>(lParam));
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterClasses(HINSTANCE instance) {
  WNDCLASSA mainClass = {};
  mainClass.lpfnWndProc = MainWindowProc;
  mainClass.hInstance = instance;
  mainClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  mainClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  mainClass.lpszClassName = ids::kMainWindowClass;

  WNDCLASSA labelClass = {};
  labelClass.lpfnWndProc = RelayLabelProc;
  labelClass.hInstance = instance;
  labelClass.lpszClassName = ids::kRelayLabelClass;

  return RegisterClassA(&mainClass) != 0 && RegisterClassA(&labelClass) != 0;
}

HICON LoadGroupIcon(HINSTANCE instance, int size) {
  return static_cast<HICON>(
      LoadImageA(instance, ids::kDefaultIconGroup, IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

// The window icons come from the executable's icon group. They are loaded once
// and the window does not own them: they last until the process ends.
void SetWindowIcons(HWND window, HINSTANCE instance) {
  if (!WindowState.bigIcon) WindowState.bigIcon.reset(LoadGroupIcon(instance, 32));
  if (!WindowState.smallIcon) WindowState.smallIcon.reset(LoadGroupIcon(instance, 16));
  SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(WindowState.bigIcon.get()));
  SendMessageA(window, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(WindowState.smallIcon.get()));
}

}  // namespace

HWND CreateMainWindow(HINSTANCE instance) {
  if (!RegisterClasses(instance)) return nullptr;

  const int x = (GetSystemMetrics(SM_CXSCREEN) - ids::kMainWindowWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - ids::kMainWindowHeight) / 2;
  HWND window = CreateWindowExA(0, ids::kMainWindowClass, "",
                                WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, x, y,
                                ids::kMainWindowWidth, ids::kMainWindowHeight, nullptr, nullptr,
                                instance, nullptr);
  if (!window) return nullptr;
  WindowState.window = window;
  WindowState.taskbarCreatedMessage = RegisterWindowMessageA(ids::kTaskbarCreatedMessage);
  SetWindowIcons(window, instance);

  // The relay label: found again through this window (RelayLabel).
  CreateWindowExA(0, ids::kRelayLabelClass, texts::kRelayLabel, WS_CHILD | WS_VISIBLE, ids::kLabelX,
                  ids::kLabelY, ids::kLabelWidth, ids::kLabelHeight, window, nullptr, instance,
                  nullptr);
  SetMenu(window, CreateMenuBar());
  return window;
}

HWND MainWindow() { return WindowState.window; }

HWND RelayLabel() {
  HWND window = WindowState.window;
  return window ? FindWindowExA(window, nullptr, ids::kRelayLabelClass, nullptr) : nullptr;
}

void ReleaseWindowIcons() {
  HWND window = WindowState.window;
  if (IsWindow(window)) {
    SendMessageA(window, WM_SETICON, ICON_BIG, 0);
    SendMessageA(window, WM_SETICON, ICON_SMALL, 0);
  }
  WindowState.bigIcon.reset();
  WindowState.smallIcon.reset();
}

}  // namespace vornik
