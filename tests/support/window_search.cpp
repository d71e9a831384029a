/*
 * Finds another process's top-level windows by enumerating them all and filtering by owning
 * process and class. Message boxes are its visible "#32770" windows and popups its visible
 * "#32768" ones. The close helpers only post, so callers wait for the result.
 */
#include "window_search.h"

#include "wait.h"

namespace test {

std::vector<HWND> WindowsOf(DWORD pid, const char* className) {
  struct Search {
    DWORD pid;
    const char* className;
    std::vector<HWND> found;
  } search{pid, className, {}};
  EnumWindows(
      [](HWND window, LPARAM param) CALLBACK -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != s->pid) return TRUE;
        if (s->className) {
          char name[256] = {};
          GetClassNameA(window, name, sizeof name);
          // An exact, case-sensitive match on a name cut at 255 characters.
          if (lstrcmpA(name, s->className) != 0) return TRUE;
        }
        s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

namespace {

std::string WindowText(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

}  // namespace

std::string DescribeWindowsOf(DWORD pid) {
  std::string description;
  for (HWND window : WindowsOf(pid)) {
    char className[256] = {};
    GetClassNameA(window, className, sizeof className);
    if (!description.empty()) description += ", ";
    // Each entry reads class, quoted title and " (hidden)" when invisible, joined by commas, e.g.
    // #32770 "Help", X "" (hidden); an empty result reads "none".
    description += std::string(className) + " \"" + WindowText(window) + "\"" +
                   (IsWindowVisible(window) ? "" : " (hidden)");
  }
  return description.empty() ? "none" : description;
}

std::vector<MessageBoxInfo> MessageBoxesOf(DWORD pid) {
  std::vector<MessageBoxInfo> boxes;
  for (HWND window : WindowsOf(pid, "#32770")) {
    if (!IsWindowVisible(window)) continue;
    MessageBoxInfo box;
    box.window = window;
    box.title = WindowText(window);
    // The text stays empty when the box has no child with that id.
    if (HWND text = GetDlgItem(window, 0xFFFF)) box.text = WindowText(text);
    boxes.push_back(box);
  }
  return boxes;
}

std::optional<MessageBoxInfo> WaitMessageBox(DWORD pid, DWORD ms) {
  return WaitOtherMessageBox(pid, nullptr, ms);
}

std::optional<MessageBoxInfo> WaitOtherMessageBox(DWORD pid, HWND except, DWORD ms) {
  std::optional<MessageBoxInfo> found;
  WaitUntil(
      [&] {
        for (const MessageBoxInfo& box : MessageBoxesOf(pid)) {
          // The first visible box in enumeration order that is not `except`; a null `except`
          // accepts any box.
          if (box.window != except) {
            found = box;
            return true;
          }
        }
        return false;
      },
      ms);
  return found;
}

void CloseMessageBox(HWND box) {
  // A posted close takes seconds on a bare X server; a click on the button is
  // immediate.
  HWND button = FindWindowExA(box, nullptr, "Button", nullptr);
  if (button) {
    // The first child of class "Button" in the box.
    PostMessageA(button, BM_CLICK, 0, 0);
  } else {
    PostMessageA(box, WM_CLOSE, 0, 0);
  }
}

bool CloseMessageBoxAndWait(HWND box, DWORD ms) {
  CloseMessageBox(box);
  // True once the handle no longer names a window.
  return WaitUntil([&] { return !IsWindow(box); }, ms);
}

HWND PopupMenuOf(DWORD pid) {
  for (HWND window : WindowsOf(pid, "#32768")) {
    if (IsWindowVisible(window)) return window;
  }
  return nullptr;
}

HWND WaitPopupMenu(DWORD pid, DWORD ms) {
  HWND popup = nullptr;
  WaitUntil([&] { return (popup = PopupMenuOf(pid)) != nullptr; }, ms);
  return popup;
}

void PostKeyPress(HWND window, UINT key) {
  PostMessageA(window, WM_KEYDOWN, key, 0);
  // Posted, so both reach the window's queue behind anything posted to it earlier.
  PostMessageA(window, WM_KEYUP, key, 0xC0000000);
}

}  // namespace test
