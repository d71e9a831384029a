#include "forcestop/foreground.h"

#include <cstring>

#include "common/system_library.h"

namespace vornik {

namespace {

// The class of the window the system puts in place of a hung program's window.
constexpr char kGhostClass[] = "Ghost";
// The frame host (one process for every store app's frame) and the window of
// the app inside a frame.
constexpr char kFrameClass[] = "ApplicationFrameWindow";
constexpr char kHostedAppClass[] = "Windows.UI.Core.CoreWindow";

bool HasClass(HWND window, const char* expected) {
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  return std::strcmp(className, expected) == 0;
}

DWORD ProcessOf(HWND window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  return processId;
}

}  // namespace

HungWindowFromGhost SystemHungWindowFromGhost() {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  if (!user32) return nullptr;
  return ExportedFunction<HungWindowFromGhost>(user32, "HungWindowFromGhostWindow");
}

HWND ResolveGhostWindow(HWND window, HungWindowFromGhost hungWindowFromGhost) {
  if (!window || !hungWindowFromGhost || !HasClass(window, kGhostClass)) return window;
  HWND hung = hungWindowFromGhost(window);
  return hung ? hung : window;
}

HWND ResolveFrameWindow(HWND window) {
  if (!window || !HasClass(window, kFrameClass)) return window;
  // Ending the frame host would close every store app's frame and leave the
  // app in front running.
  const DWORD host = ProcessOf(window);
  for (HWND child = FindWindowExA(window, nullptr, kHostedAppClass, nullptr); child;
       child = FindWindowExA(window, child, kHostedAppClass, nullptr)) {
    const DWORD owner = ProcessOf(child);
    if (owner != 0 && owner != host) return child;
  }
  return window;
}

HWND ForceStopTargetWindow() {
  return ResolveFrameWindow(ResolveGhostWindow(GetForegroundWindow(), SystemHungWindowFromGhost()));
}

}  // namespace vornik
