// The benchmark's clock and the waits it measures with. The driver's waits
// poll every 10 ms, too coarse for a force stop of about a millisecond; these
// wake on the event itself or poll every millisecond, and keep this thread's
// windows answering meanwhile.
#pragma once

#include <windows.h>

#include <functional>

namespace bench {

// Milliseconds on the performance counter.
double NowMs();

// Waits for `handle` while dispatching this thread's messages. True when it
// was signalled within `ms`.
bool PumpWait(HANDLE handle, DWORD ms);
// Polls `condition` every millisecond until it holds or `ms` pass.
bool PollUntil(const std::function<bool()>& condition, DWORD ms);

}  // namespace bench
