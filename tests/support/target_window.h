// What the stand-in programs the force stop aims at share: a window that
// comes forward when a test asks and ends its program with the target's own
// exit code when closed, and their message loop.
#pragma once

#include <windows.h>

#include "target_protocol.h"

namespace test {

inline LRESULT CALLBACK TargetWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kTargetComeForward:
      SetForegroundWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(kTargetOwnExitCode);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

inline void RegisterTargetWindowClass(HINSTANCE instance, const char* name) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = TargetWindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = name;
  RegisterClassA(&windowClass);
}

// Until the window is closed; returns the program's exit code.
inline int RunTargetMessageLoop() {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace test
