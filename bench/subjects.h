// The programs the benchmark starts and compares: Vornik as the 64-bit build
// and as the 32-bit product, the design's floor and an empty program, each in
// both bitnesses, and a started one of them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "driver.h"

namespace bench {

// Indexes of the pairs below.
enum Bitness { k64 = 0, k32 = 1 };
inline constexpr int kBitnesses = 2;

struct Subject {
  std::string name;  // as the tables show it
  std::string exe;
  std::string readyEvent;   // exists once start-up has run to its end
  std::string commandLine;  // the benchmark's own programs are told the event's name
  const char* hotkeyWindow = nullptr;  // class of the window hotkeys go to; null: none
  bool IsVornik() const;
};

struct Subjects {
  Subject vornik[kBitnesses], floor[kBitnesses], empty[kBitnesses];
  // The floor's steps one by one, from the empty program on: where start-up goes.
  std::vector<Subject> floorSteps[kBitnesses];
  std::string builtVornik[kBitnesses];  // the files as built, for their sizes
  std::string idleExe;
  std::string targetExe;
  bool has32 = false;  // 32-bit programs start here
  std::string no32Reason;  // why not, when they do not
  int Bitnesses() const { return has32 ? 2 : 1; }
};

[[noreturn]] void Fail(const std::string& why);
void Progress(const char* format, ...);

// Finds the programs, copies each Vornik into a folder of its own beside a
// config.ini with the result box off (every press is then measured to the
// kill and nothing waits for a click), and probes whether 32-bit programs
// start.
Subjects PrepareSubjects();

// A started subject; terminated on destruction if it still runs.
class Running {
 public:
  // Starts it and waits until start-up has run to its end. The time from
  // CreateProcess until then, in ms; negative when it did not get there.
  double Start(const Subject& subject);
  void PostForceStop() const;
  // Exit hotkey to process gone, in ms; negative when it did not end (it is
  // killed then).
  double Exit();
  test::Process& process() { return process_; }
  HWND Window() const { return window_; }

 private:
  void PostHotkey(std::int32_t id, UINT key) const;
  test::Process process_;
  HWND window_ = nullptr;
};

bool NamedEventExists(const std::string& name);
DWORD ForegroundProcessId();
// True when the combination cannot be registered: someone holds it.
bool HotkeyHeld(UINT modifiers, UINT key);

}  // namespace bench
