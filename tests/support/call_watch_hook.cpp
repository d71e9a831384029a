// Loaded into every process that a global hook reaches; inside a Vornik.exe it
// replaces the program's imports of the calls a test wants to see with
// recorders that log what is passed and then make the call. The log is a named
// mapping per process (call_log.h). Elsewhere it does nothing.
#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <cstring>

#include "call_log.h"
#include "import_patch.h"
#include "tray_icons.h"

namespace {

using test::Call;
using test::CallKind;

test::CallLog* Log = nullptr;

decltype(&Shell_NotifyIconA) SystemShellNotifyIcon = nullptr;
decltype(&MessageBoxA) SystemMessageBox = nullptr;
decltype(&Process32Next) SystemProcess32Next = nullptr;
decltype(&CreateThread) SystemCreateThread = nullptr;
decltype(&GetTickCount) SystemGetTickCount = nullptr;

void Record(const Call& call) {
  const LONG at = Log->count;
  if (at >= static_cast<LONG>(sizeof Log->calls / sizeof Log->calls[0])) return;
  Log->calls[at] = call;
  InterlockedIncrement(&Log->count);
}

Call NewCall(CallKind kind) {
  Call call;
  std::memset(&call, 0, sizeof call);
  call.kind = kind;
  return call;
}

BOOL WINAPI RecordShellNotifyIcon(DWORD message, PNOTIFYICONDATAA data) {
  Call call = NewCall(CallKind::kTray);
  call.message = message;
  call.size = data->cbSize;
  call.id = data->uID;
  call.flags = data->uFlags;
  call.callback = data->uCallbackMessage;
  call.window = reinterpret_cast<std::uintptr_t>(data->hWnd);
  std::memcpy(call.text, data->szTip, sizeof call.text);
  Record(call);
  return SystemShellNotifyIcon(message, data);
}

int WINAPI RecordMessageBox(HWND owner, LPCSTR text, LPCSTR title, UINT style) {
  Call call = NewCall(CallKind::kMessageBox);
  call.message = style;
  call.window = reinterpret_cast<std::uintptr_t>(owner);
  if (title) lstrcpynA(call.text, title, sizeof call.text);
  Record(call);
  return SystemMessageBox(owner, text, title, style);
}

// Every walk asks for many entries: only the first size seen, and any other.
BOOL WINAPI RecordProcess32Next(HANDLE snapshot, LPPROCESSENTRY32 entry) {
  static DWORD firstSize = 0;
  if (firstSize == 0 || entry->dwSize != firstSize) {
    if (firstSize == 0) firstSize = entry->dwSize;
    Call call = NewCall(CallKind::kProcessList);
    call.size = entry->dwSize;
    Record(call);
  }
  return SystemProcess32Next(snapshot, entry);
}

HANDLE WINAPI RecordCreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stack,
                                 LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                 LPDWORD id) {
  Record(NewCall(CallKind::kThreadStart));
  return SystemCreateThread(security, stack, start, parameter, flags, id);
}

DWORD WINAPI RecordGetTickCount() {
  InterlockedIncrement(&Log->tickReads);
  return SystemGetTickCount();
}

template <typename Function>
void Replace(const char* dll, const char* name, Function replacement, Function& original) {
  // Never put back: the program keeps calling through them until it ends.
  auto* patch = new test::ImportPatch(dll, name, reinterpret_cast<void*>(replacement));
  original = patch->Original<Function>();
}

bool IsVornik() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  const char* name = std::strrchr(path, '\\');
  return name && lstrcmpiA(name + 1, "Vornik.exe") == 0;
}

void StartWatching() {
  const std::string name = test::CallLogName(GetCurrentProcessId());
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(test::CallLog), name.c_str());
  if (!mapping) return;  // kept open until the process ends
  Log = static_cast<test::CallLog*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  if (!Log) return;
  Replace("shell32.dll", "Shell_NotifyIconA", &RecordShellNotifyIcon, SystemShellNotifyIcon);
  Replace("user32.dll", "MessageBoxA", &RecordMessageBox, SystemMessageBox);
  Replace("kernel32.dll", "Process32Next", &RecordProcess32Next, SystemProcess32Next);
  Replace("kernel32.dll", "CreateThread", &RecordCreateThread, SystemCreateThread);
  Replace("kernel32.dll", "GetTickCount", &RecordGetTickCount, SystemGetTickCount);
}

// The process is ending through ExitProcess and still runs: what the tray
// shows now is what the program left there.
void RecordEnd() {
  Call call = NewCall(CallKind::kEnd);
  call.id = static_cast<std::uint32_t>(test::TrayIconWindows().size());
  Record(call);
}

bool IsPopupMenuClass(const char* className) {
  const auto value = reinterpret_cast<std::uintptr_t>(className);
  if (HIWORD(value) == 0) return LOWORD(value) == 32768;  // the atom of "#32768"
  return std::strcmp(className, "#32768") == 0;
}

// A popup menu's window is created with its menu as the creation parameter:
// what it is about to show.
void RecordMenuItems(HMENU menu) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    Call call = NewCall(CallKind::kMenuItem);
    GetMenuStringA(menu, static_cast<UINT>(i), call.text, sizeof call.text, MF_BYPOSITION);
    call.id = GetMenuItemID(menu, i);
    call.message = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    Record(call);
  }
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK CallWatchProc(int code, WPARAM wParam,
                                                                  LPARAM lParam) {
  if (code == HCBT_CREATEWND && Log) {
    const CREATESTRUCTA* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
    if (IsPopupMenuClass(create->lpszClass) && IsMenu(static_cast<HMENU>(create->lpCreateParams))) {
      RecordMenuItems(static_cast<HMENU>(create->lpCreateParams));
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH && IsVornik()) StartWatching();
  if (reason == DLL_PROCESS_DETACH && reserved != nullptr && Log) RecordEnd();
  return TRUE;
}
