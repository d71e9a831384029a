#include "tray/tray_menu.h"

#include <windows.h>

#include "common/menu.h"
#include "common/message_box.h"
#include "common/owners.h"
#include "common/process_state.h"
#include "common/texts.h"
#include "tray/tray_event.h"

namespace vornik {

namespace {

constexpr UINT kNoWindowHintStyle = MB_SETFOREGROUND | MB_ICONEXCLAMATION;

// The popup is placed with its right edge and its top this far from the cursor.
constexpr int kCursorGap = 5;

// The sub-items of TrayMenu, with their live check marks.
UniqueMenu BuildTrayPopup() {
  UniqueMenu menu(CreatePopupMenu());
  for (const MenuItemSpec& spec : kMenuItems) {
    if (spec.level != 1) continue;
    const bool checked = IsItemChecked(spec.item) != 0;
    AppendMenuA(menu.get(), MF_STRING | (checked ? MF_CHECKED : 0), spec.command, spec.text);
  }
  return menu;
}

}  // namespace

void OnTrayEvent(int kind) {
  switch (kind) {
    case kTrayDoubleClick:
      ShowMessage(texts::kNoWindowHint, texts::kNoWindowHintTitle, kNoWindowHintStyle);
      break;
    case kTrayMenuRequest:
      PopupTrayMenu();
      break;
    default:
      break;
  }
}

void PopupTrayMenu() {
  UniqueMenu menu = BuildTrayPopup();
  POINT cursor = {};
  GetCursorPos(&cursor);
  HWND window = WindowState.window;
  // Without the foreground a click elsewhere would not close the menu; the null
  // message afterwards completes the switch, or the next popup could vanish.
  SetForegroundWindow(window);
  TrackPopupMenu(menu.get(), TPM_RIGHTALIGN, cursor.x - kCursorGap, cursor.y - kCursorGap, 0,
                 window, nullptr);
  PostMessageA(window, WM_NULL, 0, 0);
}

}  // namespace vornik
