#include "skips.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace test {

namespace {

bool skipped = false;

std::string Environment(const char* name) {
  char value[1024] = {};
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  return length > 0 && length < sizeof value ? value : "";
}

// The log is named by its Unix path; Wine shows the Unix root as drive Z:.
std::string SkipLogPath() {
  std::string path = Environment("VORNIK_SKIP_LOG");
  if (!path.empty() && path[0] == '/') {
    path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
  }
  return path;
}

// The name ctest knows the test by, else the program's.
std::string TestName() {
  const std::string name = Environment("VORNIK_TEST_NAME");
  if (!name.empty()) return name;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  const std::string program = path;
  return program.substr(program.find_last_of('\\') + 1);
}

}  // namespace

void MarkSkipped(const std::string& reasonId, const std::string& why) {
  skipped = true;
  const std::string log = SkipLogPath();
  if (log.empty()) return;
  std::string line = TestName() + ": " + reasonId + ": " + why;
  std::replace(line.begin(), line.end(), '\n', ' ');
  // Appended whole in one write: both suites may write at once.
  if (std::FILE* file = std::fopen(log.c_str(), "ab")) {
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  }
}

int RunResult(int doctestResult) {
  return doctestResult == 0 && skipped ? kSkipExitCode : doctestResult;
}

}  // namespace test
