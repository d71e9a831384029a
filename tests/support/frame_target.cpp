// A stand-in for a store app and the frame host that draws its frame: a
// top-level window of the frame's class that makes itself the foreground
// window, and, started again in another process, the app's window as a child
// of that frame. See target_protocol.h for the command lines.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "target_window.h"

using namespace test;

namespace {

HWND CreateAppWindow(HINSTANCE instance, HWND frame) {
  RegisterTargetWindowClass(instance, kHostedAppWindowClass);
  return CreateWindowExA(0, kHostedAppWindowClass, "app", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100,
                         frame, nullptr, instance, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  const char* mode = commandLine ? commandLine : "";
  const std::size_t appModeLength = std::strlen(kHostedAppMode);
  if (std::strncmp(mode, kHostedAppMode, appModeLength) == 0 && mode[appModeLength] == ' ') {
    const auto frame = reinterpret_cast<HWND>(std::strtoull(mode + appModeLength + 1, nullptr, 10));
    if (!CreateAppWindow(instance, frame)) return 1;
  } else {
    RegisterTargetWindowClass(instance, kFrameWindowClass);
    HWND window = CreateWindowExA(0, kFrameWindowClass, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  200, 150, 320, 200, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    const bool ownApp = std::strcmp(mode, kFrameWithOwnAppMode) == 0;
    if (ownApp && !CreateAppWindow(instance, window)) return 1;
    SetForegroundWindow(window);
  }
  return RunTargetMessageLoop();
}
