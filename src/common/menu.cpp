/*
 * Builds MainWindow's menu bar from the item table and reads or sets check marks on its one
 * drop-down, found again through the window on each call.
 */
#include "common/menu.h"

#include "common/process_state.h"

namespace vornik {

namespace {

HMENU TrayMenuHandle() {
  // With no window, or no bar after OnDestroy takes it off, this is null and the callers do
  // nothing.
  HMENU bar = WindowState.window ? GetMenu(WindowState.window) : nullptr;
  return bar ? GetSubMenu(bar, 0) : nullptr;
}

}  // namespace

HMENU CreateMenuBar() {
  HMENU bar = CreateMenu();
  HMENU trayMenu = CreatePopupMenu();
  for (const MenuItemSpec& spec : kMenuItems) {
    // The level-0 item is not an entry: its text titles the drop-down on the bar.
    if (spec.level != 1) continue;
    const bool checked = (spec.initialFlags & kItemChecked) != 0;
    AppendMenuA(trayMenu, MF_STRING | (checked ? MF_CHECKED : 0), spec.command, spec.text);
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

}  // namespace vornik
