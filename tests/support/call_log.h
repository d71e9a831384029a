// What a watched Vornik hands to the system, recorded inside it by the
// call_watch_hook DLL (loaded into it through a global hook) and shared with
// the test through a named mapping per process. The layout is plain data: the
// DLL and the test are built from the same header in the same bitness.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

enum class CallKind : std::uint32_t {
  kTray = 1,        // Shell_NotifyIconA
  kMessageBox,      // MessageBoxA
  kProcessList,     // Process32Next
  kThreadStart,     // CreateThread: a clip starts playing
  kEnd,             // the process is ending through ExitProcess
  kMenuItem,        // an item of a popup menu as it opens: text, id, state
};

struct Call {
  CallKind kind;
  std::uint32_t message;   // NIM_* for the tray, the style for a box, a menu item's state
  std::uint32_t size;      // cbSize / dwSize of the record passed
  std::uint32_t id;        // the tray icon's uID, a menu item's id; at the end, the tray icons shown
  std::uint32_t flags;     // the tray record's uFlags
  std::uint32_t callback;  // the tray record's uCallbackMessage
  std::uint64_t window;    // the tray record's hWnd
  char text[64];           // the tray tip (all 64 bytes), a box's title, a menu item's text
};

struct CallLog {
  volatile LONG count;
  volatile LONG tickReads;  // GetTickCount: the exit pause's clock
  Call calls[256];
};

inline std::string CallLogName(DWORD pid) { return "VornikCallLog-" + std::to_string(pid); }

// The global hook that loads the recorder into every Vornik.exe started while
// it is installed.
class CallWatch {
 public:
  CallWatch();
  ~CallWatch();
  CallWatch(const CallWatch&) = delete;
  CallWatch& operator=(const CallWatch&) = delete;
  bool Installed() const { return hook_ != nullptr; }

 private:
  HMODULE module_ = nullptr;
  HHOOK hook_ = nullptr;
};

// The log of a watched process, held open so that it outlives the process.
class CallLogOf {
 public:
  // Waits until the process has made its log.
  explicit CallLogOf(DWORD pid);
  ~CallLogOf();
  CallLogOf(const CallLogOf&) = delete;
  CallLogOf& operator=(const CallLogOf&) = delete;
  bool Open() const { return log_ != nullptr; }

  std::vector<Call> Calls() const;
  std::vector<Call> CallsOf(CallKind kind) const;
  LONG TickReads() const { return log_ ? log_->tickReads : 0; }

 private:
  HANDLE mapping_ = nullptr;
  const CallLog* log_ = nullptr;
};

}  // namespace test
