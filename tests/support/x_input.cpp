#include "x_input.h"

#include "files.h"
#include "wait.h"

namespace test {

void ClickAt(POINT point, const std::string& clickArgs) {
  // No --sync: it waits for a motion event, and there is none when the pointer
  // already stands there.
  RunUnix("/usr/bin/xdotool mousemove " + std::to_string(point.x) + " " + std::to_string(point.y) +
          " sleep 0.1 " + clickArgs);
}

void ClickWindow(HWND window, const std::string& clickArgs) {
  RECT rect;
  GetWindowRect(window, &rect);
  ClickAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, clickArgs);
}

void RunUnix(const std::string& commandLine) {
  // Wine starts Linux executables given by their Unix path, but the handle it
  // returns does not follow the Linux process; a marker file tells when the
  // command is done.
  // Wine hands out the same process ids in each wineserver: the marker lives
  // in this suite's own Wine folder, when ctest names it.
  static int counter = 0;
  char wineDir[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("VORNIK_WINE_DIR", wineDir, sizeof wineDir);
  const std::string folder = length > 0 && length < sizeof wineDir ? wineDir : "/tmp";
  const std::string marker = folder + "/vornik-unix-" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(++counter);
  const std::string markerDosPath = "Z:" + [&] {
    std::string p = marker;
    for (char& c : p) c = c == '/' ? '\\' : c;
    return p;
  }();
  std::string line = "/bin/sh -c \"" + commandLine + "; touch " + marker + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    return;
  }
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  // Keep pumping: our own windows must answer the X server meanwhile.
  WaitUntil([&] { return FileExists(markerDosPath); });
  DeleteFileA(markerDosPath.c_str());
}

FocusWindow::FocusWindow(const char* title) : title_(title) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "VornikTestFocusWindow";
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&windowClass);
  window_ = CreateWindowExA(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            100, 100, 300, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
  SetForegroundWindow(window_);
  PumpFor(200);
}

FocusWindow::~FocusWindow() {
  if (window_) DestroyWindow(window_);
}

void TypeKeysTo(const std::string& windowTitle, const std::string& keys) {
  // Two commands: chained after the search, `key` aims each event at the
  // window found, and once that window has gone (a force stop ends it between
  // the presses and the releases) xdotool sends the releases to a window that
  // is no more, fails on it and ends, leaving the keys held down. Alone, `key`
  // types on the keyboard, whatever has the focus, as a user would; only once
  // the window found has it, as in the chain.
  RunUnix("/usr/bin/xdotool search --sync --name " + windowTitle +
          " windowfocus --sync && /usr/bin/xdotool key " + keys);
  PumpFor(200);
}

void FocusWindow::TypeKeys(const std::string& keys) const { TypeKeysTo(title_, keys); }

}  // namespace test
