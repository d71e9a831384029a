// The floor of the design: only what Vornik's start-up must do, each step the
// cheapest way, in Vornik's order. OLE on the GUI thread; the start-up clip
// (Vornik's own bytes) through waveOut on a thread of its own, so that start-up
// does not wait for the audio stack; a hidden window; the two hotkeys; a tray
// icon; and last the named event, named on the command line, which tells the
// benchmark that start-up has run to its end. No menu, no label, no settings
// file, a stock icon.
//
// On the force-stop hotkey it terminates the foreground window's process by
// its id (no name lookup, no sound, no report): the least a hotkey tool can
// do. On the exit hotkey it ends at once.
#include <windows.h>
#include <mmsystem.h>
#include <ole2.h>
#include <shellapi.h>

#include <vector>

#include "assets/wave_image.h"
#include "common/ids.h"

namespace vornik::assets {
extern const unsigned char StartupClip[];
extern const std::size_t StartupClipSize;
}  // namespace vornik::assets

namespace {

namespace ids = vornik::ids;

constexpr char kClassName[] = "VornikBenchFloor";
constexpr int kForceStopId = ids::kFirstHotkeyId;
constexpr int kExitId = ids::kFirstHotkeyId + 1;

DWORD WINAPI PlayStartupClip(void*) {
  const auto image =
      vornik::ParseWaveImage(vornik::assets::StartupClip, vornik::assets::StartupClipSize);
  if (!image) return 0;
  std::vector<unsigned char> format = vornik::WaveFormatRecord(*image);
  HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HWAVEOUT device = nullptr;
  if (waveOutOpen(&device, WAVE_MAPPER, reinterpret_cast<WAVEFORMATEX*>(format.data()),
                  reinterpret_cast<DWORD_PTR>(done), 0, CALLBACK_EVENT) == MMSYSERR_NOERROR) {
    WAVEHDR header = {};
    // The device only reads the samples.
    header.lpData = reinterpret_cast<LPSTR>(const_cast<unsigned char*>(image->samples));
    header.dwBufferLength = static_cast<DWORD>(image->sampleBytes);
    if (waveOutPrepareHeader(device, &header, sizeof header) == MMSYSERR_NOERROR) {
      if (waveOutWrite(device, &header, sizeof header) == MMSYSERR_NOERROR) {
        while (!(header.dwFlags & WHDR_DONE)) WaitForSingleObject(done, INFINITE);
      }
      waveOutUnprepareHeader(device, &header, sizeof header);
    }
    waveOutClose(device);
  }
  CloseHandle(done);
  return 0;
}

void TerminateForegroundProcess() {
  DWORD pid = 0;
  GetWindowThreadProcessId(GetForegroundWindow(), &pid);
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, pid);
  if (process) {
    TerminateProcess(process, 0);
    CloseHandle(process);
  }
}

LRESULT CALLBACK FloorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HOTKEY && wParam == kForceStopId) {
    TerminateForegroundProcess();
    return 0;
  }
  if (message == WM_HOTKEY && wParam == kExitId) {
    DestroyWindow(window);
    return 0;
  }
  if (message == WM_DESTROY) {
    NOTIFYICONDATAA icon = {};
    icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
    icon.hWnd = window;
    icon.uID = ids::kTrayIconId;
    Shell_NotifyIconA(NIM_DELETE, &icon);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void AddTrayIcon(HWND window) {
  NOTIFYICONDATAA icon = {};
  icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
  icon.hWnd = window;
  icon.uID = ids::kTrayIconId;
  icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  icon.uCallbackMessage = ids::kTrayCallbackMessage;
  icon.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  lstrcpynA(icon.szTip, "floor", sizeof icon.szTip);
  Shell_NotifyIconA(NIM_ADD, &icon);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  OleInitialize(nullptr);
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = FloorWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, nullptr, nullptr, instance,
                                nullptr);

  if (HANDLE player = CreateThread(nullptr, 0, PlayStartupClip, nullptr, 0, nullptr)) {
    CloseHandle(player);
  }
  // Either fails while another program holds the combination; posted
  // WM_HOTKEY still works.
  RegisterHotKey(window, kForceStopId, ids::kHotkeyModifiers, ids::kForceStopKey);
  RegisterHotKey(window, kExitId, ids::kHotkeyModifiers, ids::kExitKey);
  AddTrayIcon(window);
  if (commandLine && *commandLine) CreateEventA(nullptr, TRUE, TRUE, commandLine);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  OleUninitialize();
  return 0;
}
