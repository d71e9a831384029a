// The process utilities of the force stop: the executable name behind a
// process id, and the termination of that process.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace vornik {

// The executable file name (no path, ANSI code page) of the process with this
// id, from a fresh process snapshot; empty when the id is not listed.
std::string ExeNameOfProcess(std::uint32_t processId);

// How the force stop opens a process and reads the full path of its
// executable: OpenProcess and QueryFullProcessImageNameA, or stand-ins in the
// tests.
using ProcessOpener = HANDLE(WINAPI*)(DWORD access, BOOL inherit, DWORD processId);
using ImagePathQuery = BOOL(WINAPI*)(HANDLE process, DWORD flags, LPSTR path, PDWORD size);

struct ProcessCalls {
  ProcessOpener openProcess = OpenProcess;
  ImagePathQuery queryImagePath = QueryFullProcessImageNameA;
};

struct Termination {
  std::string name;     // executable file name; empty when none was found
  std::int32_t result;  // what TerminateProcess returned; 0 when nothing was terminated
};

// Names and terminates (exit code 0) the process with this id, which owned
// `window`. Process ids are reused, so the process is terminated only through
// a handle that was opened while `window` still belonged to that id: held
// open, the id cannot pass to another process. The name comes from the same
// handle; the process list is read only for a process that exists but cannot
// be opened (not for one that has ended) or whose image cannot be queried.
// A process that has ended, or a window that is no longer its, gives the
// empty name and nothing is terminated. Id 0 is never terminated.
Termination TerminateNamedProcess(HWND window, std::uint32_t processId,
                                  const ProcessCalls& calls = {});

}  // namespace vornik
