// The floor of the design: only what Vornik's start-up must do, each step the
// cheapest way, in Vornik's order. OLE on the GUI thread; a hidden window; the
// start-up clip (Vornik's own bytes) through waveOut on a thread of its own, so
// that start-up does not wait for the audio stack; the two hotkeys; a tray
// icon; and last the named event, named on the command line, which tells the
// benchmark that start-up has run to its end. No menu, no label, no settings
// file, a stock icon.
//
// A second word on the command line picks the steps, for the benchmark's
// breakdown of where start-up goes: o OLE, c the clip, h the hotkeys, t the
// tray icon ("ocht", all of them, when there is none).
//
// On the force-stop hotkey it terminates the foreground window's process by
// its id (no name lookup, no sound, no report): the least a hotkey tool can
// do. On the exit hotkey it ends at once.
#include <windows.h>
#include <mmsystem.h>
#include <ole2.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "assets/wave_image.h"
#include "common/ids.h"
#include "forcestop/hotkeys.h"

namespace vornik::assets {
extern const unsigned char StartupClip[];
extern const std::size_t StartupClipSize;
}  // namespace vornik::assets

namespace {

namespace ids = vornik::ids;

constexpr char kClassName[] = "VornikBenchFloor";
constexpr int kForceStopId = ids::kFirstHotkeyId;
constexpr int kExitId = ids::kFirstHotkeyId + 1;

// Set at exit: the clip is cut off and its device closed before the process
// ends, as Vornik does; an audio stream torn down by the end of the process
// can abort it inside the sound server's client library.
HANDLE stopClip = nullptr;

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
        const HANDLE events[2] = {stopClip, done};
        while (!(header.dwFlags & WHDR_DONE)) {
          if (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0) break;
        }
        waveOutReset(device);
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

struct Steps {
  std::string readyEvent;
  std::string chosen = "ocht";
  bool Has(char step) const { return chosen.find(step) != std::string::npos; }
};

Steps ParseCommandLine(const char* commandLine) {
  Steps steps;
  const std::string line = commandLine ? commandLine : "";
  const std::size_t space = line.find(' ');
  steps.readyEvent = line.substr(0, space);
  if (space != std::string::npos) steps.chosen = line.substr(space + 1);
  return steps;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  const Steps steps = ParseCommandLine(commandLine);
  if (steps.Has('o')) OleInitialize(nullptr);
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = FloorWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, nullptr, nullptr, instance,
                                nullptr);

  HANDLE player = nullptr;
  if (steps.Has('c')) {
    stopClip = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    player = CreateThread(nullptr, 0, PlayStartupClip, nullptr, 0, nullptr);
  }
  if (steps.Has('h')) {
    // Either fails while another program holds the combination; posted
    // WM_HOTKEY still works.
    RegisterHotKey(window, kForceStopId, vornik::kHotkeyModifiers, vornik::kForceStopKey);
    RegisterHotKey(window, kExitId, vornik::kHotkeyModifiers, vornik::kExitKey);
  }
  if (steps.Has('t')) AddTrayIcon(window);
  if (!steps.readyEvent.empty()) CreateEventA(nullptr, TRUE, TRUE, steps.readyEvent.c_str());

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  if (player) {
    SetEvent(stopClip);
    WaitForSingleObject(player, INFINITE);
  }
  if (steps.Has('o')) OleUninitialize();
  return 0;
}
