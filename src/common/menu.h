// The live menu: MainWindow's menu bar, made from the item table, whose check
// marks are the settings while the program runs. The tray popup, the settings
// and the force stop read and set them here, without the window's code.
#pragma once

#include <windows.h>

#include "common/menu_items.h"

namespace vornik {

// A new menu bar with TrayMenu's drop-down, the items in their initial state.
HMENU CreateMenuBar();

// The checked bit of an item, read from MainWindow's live menu; 0 when there
// is no menu.
int IsItemChecked(MenuItem item);
// Non-zero sets the checked bit, zero clears it.
void SetItemChecked(MenuItem item, int value);

}  // namespace vornik
