// A stand-in for the program a user wants to stop: one visible top-level window
// that makes itself the foreground window. Its title is the command line, if
// any. Tests copy it under other names and into other folders.
#include <windows.h>

#include "target_window.h"

using namespace test;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  RegisterTargetWindowClass(instance, kTargetWindowClass);

  const char* title = commandLine && *commandLine ? commandLine : kTargetDefaultTitle;
  HWND window = CreateWindowExA(0, kTargetWindowClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                200, 150, 320, 200, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  SetForegroundWindow(window);

  return RunTargetMessageLoop();
}
