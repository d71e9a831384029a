/*
 * Ends the process in one place: EndProgram runs the registered clean-up routines, stops sounds,
 * releases icons and OLE, then exits, and ExitSequence reaches it after the exit clip and a pause
 * that keeps dispatching messages.
 */
#include "app/lifecycle.h"

#include <windows.h>
#include <ole2.h>

#include <algorithm>

#include "app/main_window.h"
#include "app/pause_clock.h"
#include "assets/clips.h"
#include "assets/playback.h"
#include "common/ids.h"
#include "common/process_state.h"

namespace vornik {

void AddCleanup(CleanupRoutine routine) {
  // The linear search keeps each routine once, at the place where it was first added.
  if (std::find(CleanupList.begin(), CleanupList.end(), routine) == CleanupList.end()) {
    CleanupList.push_back(routine);
  }
}

void ClearCleanupList() { CleanupList.clear(); }

void ProcessPendingEvents() {
  MSG message;
  // Peeking without removing lets the loop stop at WM_QUIT and leave it queued, so GetMessageA is
  // only called when a message is already waiting.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message != WM_QUIT) {
    GetMessageA(&message, nullptr, 0, 0);
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void PauseWithEvents(int milliseconds) {
  if (milliseconds <= 0) return;
  const DWORD start = GetTickCount();
  for (;;) {
    ProcessPendingEvents();
    ProcessPendingEvents();
    if (PauseOver(start, GetTickCount(), static_cast<DWORD>(milliseconds))) return;
    ProcessPendingEvents();
    ProcessPendingEvents();
  }
}

void ExitSequence() {
  PlayClip(assets::ExitClip, assets::ExitClipSize, false);
  PauseWithEvents(ids::kExitPauseMs);
  DestroyWindow(MainWindow());
  EndProgram(0);
}

void EndProgram(int exitCode) {
  for (CleanupRoutine routine : CleanupList) routine();
  // Cuts off what still plays and waits until every device is closed.
  StopAllClips();
  ReleaseWindowIcons();
  OleUninitialize();
  ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace vornik
