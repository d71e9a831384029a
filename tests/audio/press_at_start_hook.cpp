// A global CBT hook that queues a press of the force-stop hotkey on Vornik's
// main window as the window is made, before its start-up steps run. The press
// is handled as soon as start-up returns, a few milliseconds after the
// start-up clip began, whatever the speed of the test or the machine: so the
// success clip starts while the start-up clip still plays.
#include <windows.h>

#include <cstring>

#include "common/ids.h"
#include "expected_values.h"

namespace {
bool pressed = false;  // once per process that loads the hook
}

extern "C" __declspec(dllexport) LRESULT CALLBACK PressForceStopAtStartProc(int code, WPARAM wParam,
                                                                              LPARAM lParam) {
  if (code == HCBT_CREATEWND && !pressed) {
    const auto* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
    const char* className = create->lpcs->lpszClass;
    // Class atoms arrive as small integers, not strings.
    if (HIWORD(reinterpret_cast<ULONG_PTR>(className)) != 0 &&
        std::strcmp(className, vornik::ids::kMainWindowClass) == 0) {
      pressed = true;
      PostMessageA(reinterpret_cast<HWND>(wParam), WM_HOTKEY, expected::kForceStopHotkeyId,
                   MAKELPARAM(expected::kHotkeyModifiers, expected::kForceStopKey));
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
