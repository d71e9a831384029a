// Where a process's threads are, for the report of a failure.
#pragma once

#include <windows.h>

#include <string>

namespace test {

// Each thread's backtrace from Wine's debugger; empty where there is none.
std::string BacktracesOf(DWORD pid);

}  // namespace test
