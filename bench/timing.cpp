/*
 * Gives the benchmark's clock in milliseconds on the performance counter, and waits that keep
 * draining this thread's message queue. PumpWait wakes on the handle itself and PollUntil retests
 * a condition about every millisecond. Both dispatch pending messages between checks.
 */
#include "timing.h"

namespace bench {

namespace {

void DispatchPending() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace

double NowMs() {
  // Read once, on the first call; the frequency stays the same while the system runs.
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / frequency;
}

bool PumpWait(HANDLE handle, DWORD ms) {
  const double end = NowMs() + ms;
  for (;;) {
    const double left = end - NowMs();
    // The +1 keeps the wait from ending just short of the deadline. Once the time is up, a wait of
    // 0 gives one last check.
    const DWORD wait = left > 0 ? static_cast<DWORD>(left) + 1 : 0;
    const DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, wait, QS_ALLINPUT);
    if (result == WAIT_OBJECT_0) return true;
    // On timeout or failure the handle is tested once more without waiting.
    if (result != WAIT_OBJECT_0 + 1) return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    DispatchPending();
  }
}

bool PollUntil(const std::function<bool()>& condition, DWORD ms) {
  const double end = NowMs() + ms;
  for (;;) {
    if (condition()) return true;
    if (NowMs() > end) return false;
    DispatchPending();
    // Sleep(1) keeps the poll from taking a whole core while still checking about once a
    // millisecond.
    Sleep(1);
  }
}

}  // namespace bench
