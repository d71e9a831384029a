#include "forcestop/process_lookup.h"

#include <tlhelp32.h>

#include <cstring>

#include "common/module_path.h"
#include "common/owners.h"
#include "common/system_lead_bytes.h"

namespace vornik {

namespace {

// Terminate and read the name through one handle; SYNCHRONIZE tells whether
// the process has already ended.
constexpr DWORD kForceStopAccess =
    PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE;

bool HasEnded(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

// Empty when the query fails, for example for a path longer than the buffer.
std::string ExeNameOfOpenProcess(HANDLE process, ImagePathQuery queryImagePath) {
  char path[1024] = {};
  DWORD size = sizeof path;
  if (!queryImagePath(process, 0, path, &size)) return {};
  const std::string_view fullPath(path, strnlen(path, sizeof path));
  return SplitModulePath(fullPath, SystemLeadBytes()).fileName;
}

bool OwnsWindow(std::uint32_t processId, HWND window) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  return owner == processId;
}

}  // namespace

std::string ExeNameOfProcess(std::uint32_t processId) {
  // A snapshot that could not be taken makes the first step fail: an empty walk.
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  // Process32Next from the first step on: on a fresh snapshot it yields the
  // first entry.
  for (BOOL more = Process32Next(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == processId) {
      // The field need not be terminated when the name fills all of it.
      return std::string(entry.szExeFile, strnlen(entry.szExeFile, sizeof entry.szExeFile));
    }
  }
  return {};
}

namespace {

// A process that we may not query: named from the process list, and opened
// again for termination alone. Holding that handle, it is confirmed to be the
// window's still, as it may have ended since and passed its id on; the first
// check keeps the failure from naming another program.
Termination TerminateListedProcess(HWND window, std::uint32_t processId,
                                   const ProcessCalls& calls) {
  if (!OwnsWindow(processId, window)) return {{}, 0};
  std::string name = ExeNameOfProcess(processId);
  if (name.empty()) return {{}, 0};
  UniqueHandle process(calls.openProcess(PROCESS_TERMINATE, FALSE, processId));
  if (!process) return {std::move(name), 0};
  if (!OwnsWindow(processId, window)) return {{}, 0};
  return {std::move(name), TerminateProcess(process.get(), 0)};
}

}  // namespace

Termination TerminateNamedProcess(HWND window, std::uint32_t processId, const ProcessCalls& calls) {
  if (processId == 0) return {ExeNameOfProcess(0), 0};
  UniqueHandle process(calls.openProcess(kForceStopAccess, FALSE, processId));
  if (!process) {
    // Refused: it exists, with rights we lack. Anything else: it has ended,
    // and the process list may already show another under its id.
    if (GetLastError() != ERROR_ACCESS_DENIED) return {{}, 0};
    return TerminateListedProcess(window, processId, calls);
  }
  if (HasEnded(process.get()) || !OwnsWindow(processId, window)) return {{}, 0};

  std::string name = ExeNameOfOpenProcess(process.get(), calls.queryImagePath);
  // The process list is the slow road: every snapshot reads every process.
  // Held open, the process keeps its id, so the list names this one.
  if (name.empty()) name = ExeNameOfProcess(processId);
  if (name.empty()) return {{}, 0};
  // Does not return when the process is this one.
  return {std::move(name), TerminateProcess(process.get(), 0)};
}

}  // namespace vornik
