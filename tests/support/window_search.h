// Another process's top-level windows: its message boxes and popup menus.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "wait.h"

namespace test {

// Top-level windows of a process with the given class (any class if null).
std::vector<HWND> WindowsOf(DWORD pid, const char* className = nullptr);

// Class, title and visibility of each top-level window, for a failure's report.
std::string DescribeWindowsOf(DWORD pid);

struct MessageBoxInfo {
  HWND window = nullptr;
  std::string title;
  std::string text;
};

std::vector<MessageBoxInfo> MessageBoxesOf(DWORD pid);
std::optional<MessageBoxInfo> WaitMessageBox(DWORD pid, DWORD ms = kWait);
// A visible box of the process other than `except`.
std::optional<MessageBoxInfo> WaitOtherMessageBox(DWORD pid, HWND except, DWORD ms = kWait);
// Presses the box's first button, as a user clicking OK.
void CloseMessageBox(HWND box);
// Closes the box and waits until it is gone.
bool CloseMessageBoxAndWait(HWND box, DWORD ms = kWait);

// A visible popup menu (class "#32768") of the process, or null.
HWND PopupMenuOf(DWORD pid);
HWND WaitPopupMenu(DWORD pid, DWORD ms = kWait);

// Posts a key's press and release to a window (a popup menu, a box), as the
// keyboard would send them to the focus.
void PostKeyPress(HWND window, UINT key);

}  // namespace test
