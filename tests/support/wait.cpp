/*
 * Polling waits that keep dispatching this thread's messages throughout.
 */
#include "wait.h"

namespace test {

bool WaitUntil(const std::function<bool()>& condition, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (condition()) return true;
    // One last check at the deadline; unsigned subtraction survives the tick count wrapping.
    if (GetTickCount() - start > ms) return condition();
    PumpFor(10);
  }
}

void PumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    // Sleeps at most 5 ms unless input arrives; the do loop pumps once even when ms is 0.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  } while (GetTickCount() - start < ms);
}

}  // namespace test
