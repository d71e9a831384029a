// Waiting in the tests. Every wait derives from kWait; polling keeps this
// thread's own windows answering meanwhile.
#pragma once

#include <windows.h>

#include <functional>

namespace test {

// Generous: the shared machine can stall for a second or two.
inline constexpr DWORD kWait = 15000;

// Polls `condition` every few milliseconds until it holds or `ms` pass.
bool WaitUntil(const std::function<bool()>& condition, DWORD ms = kWait);

// Pumps this thread's messages for `ms`.
void PumpFor(DWORD ms);

}  // namespace test
