#include "common/menu.h"

#include <cstring>

#include "common/process_state.h"

namespace vornik {

namespace {

HMENU TrayMenuHandle() {
  HMENU bar = WindowState.window ? GetMenu(WindowState.window) : nullptr;
  return bar ? GetSubMenu(bar, 0) : nullptr;
}

}  // namespace

HMENU CreateMenuBar() {
  HMENU bar = CreateMenu();
  HMENU trayMenu = CreatePopupMenu();
  for (const MenuItemSpec& spec : kMenuItems) {
    if (spec.level != 1) continue;
    UINT flags = MF_STRING;
    if (spec.initialFlags & kItemChecked) flags |= MF_CHECKED;
    if (spec.initialFlags & kItemDisabled) flags |= MF_GRAYED;
    AppendMenuA(trayMenu, flags, spec.command, spec.text);
  }
  AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(trayMenu),
              SpecOf(MenuItem::TrayMenu).text);
  return bar;
}

int IsItemChecked(MenuItem item) {
  HMENU menu = TrayMenuHandle();
  if (!menu) return 0;
  return (GetMenuState(menu, SpecOf(item).command, MF_BYCOMMAND) & MF_CHECKED) ? 1 : 0;
}

void SetItemChecked(MenuItem item, int value) {
  HMENU menu = TrayMenuHandle();
  if (!menu) return;
  CheckMenuItem(menu, SpecOf(item).command, MF_BYCOMMAND | (value ? MF_CHECKED : MF_UNCHECKED));
}

// Only check marks change at run time, so hidden and disabled come from the
// table and the check marks from the live menu.
bool ShowsInPopup(const MenuItemSpec& spec) {
  return spec.level == 1 && !(spec.initialFlags & kItemHidden);
}

UINT PopupItemFlags(const MenuItemSpec& spec) {
  if (std::strcmp(spec.text, "-") == 0) return MF_SEPARATOR;
  UINT flags = MF_STRING;
  if (IsItemChecked(spec.item)) flags |= MF_CHECKED;
  if (spec.initialFlags & kItemDisabled) flags |= MF_GRAYED;
  return flags;
}

}  // namespace vornik
