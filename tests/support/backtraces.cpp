/*
 * Collects the backtraces of one process's threads by running Wine's debugger with its output sent
 * to a temporary file, reading that file back, deleting it and keeping only the blocks of output
 * that belong to the given process.
 */
#include "backtraces.h"

#include <sstream>

#include "common/owners.h"
#include "files.h"

namespace test {

using vornik::UniqueHandle;

std::string BacktracesOf(DWORD pid) {
  // Wine's debugger walks every thread of every process; this keeps the
  // process's own. Elsewhere there is no winedbg and the answer is empty.
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  const std::string file = std::string(folder) + "vornik-backtraces-" + std::to_string(pid) + ".txt";
  // The handle is made inheritable, and CreateProcessA below passes TRUE for inheriting, so the
  // debugger can write its output and errors straight into the file.
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  UniqueHandle out(CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                               CREATE_ALWAYS, 0, nullptr));
  if (!out) return {};
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out.get();
  startup.hStdError = out.get();
  PROCESS_INFORMATION info = {};
  std::string line = "winedbg.exe --command \"bt all\"";
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &info)) {
    return {};
  }
  UniqueHandle process(info.hProcess);
  UniqueHandle thread(info.hThread);
  WaitForSingleObject(process.get(), 60000);
  // Our write handle is released before the file is read and deleted.
  out.reset();

  char ownMark[64];
  // The pid is written as four lowercase hex digits, so pid 42 gives " in process 002a ".
  wsprintfA(ownMark, " in process %04x ", pid);
  std::istringstream all(ReadFileBytes(file));
  DeleteFileA(file.c_str());
  std::string kept;
  bool own = false;
  for (std::string text; std::getline(all, text);) {
    // Each header line turns keeping on or off for the lines that follow it; lines before the
    // first header are dropped because own starts false.
    if (text.rfind("Backtracing for thread", 0) == 0) own = text.find(ownMark) != std::string::npos;
    if (own) kept += text + "\n";
  }
  return kept;
}

}  // namespace test
