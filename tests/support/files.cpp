/*
 * Handles paths and files as the tests see them through Wine. Folder names are cut using the
 * system's lead bytes. Each case folder is recorded when it is made, so RemoveCaseFolders can
 * delete exactly those. Whole files are read and written as raw bytes.
 */
#include "files.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "common/module_path.h"
#include "common/system_lead_bytes.h"

namespace test {

std::string FolderOf(const std::string& path) {
  return vornik::SplitModulePath(path, vornik::SystemLeadBytes()).directory;
}

std::string TestBinDir() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  return FolderOf(path);
}

std::string PathSeenByWine(const std::string& unixPath) {
  // For example, "/tmp/a" becomes "Z:\tmp\a".
  std::string path = "Z:" + unixPath;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

namespace {
std::vector<std::string> madeFolders;
}

std::string NewCaseFolder() {
  // The counter is per test program, so names run pid-1, pid-2 and so on.
  static int counter = 0;
  CreateDirectoryA("C:\\vornik-tests", nullptr);
  // Only a folder made just now: Wine hands out the same process ids again in
  // every session, and a folder left by an earlier run may hold its config.ini.
  for (;;) {
    std::string folder = "C:\\vornik-tests\\" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(++counter);
    if (CreateDirectoryA(folder.c_str(), nullptr)) {
      madeFolders.push_back(folder);
      return folder;
    }
    // When the name is taken, the loop tries the next number. On any other error the name is
    // returned without being recorded, so RemoveCaseFolders never deletes it.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return folder;
  }
}

void RemoveCaseFolders() {
  for (const std::string& folder : madeFolders) {
    std::error_code ignored;
    // The error_code overload does not throw, so one folder that cannot be removed does not stop
    // the others from being removed.
    std::filesystem::remove_all(std::filesystem::path(folder), ignored);
  }
  madeFolders.clear();
}

std::string CopyFileTo(const std::string& source, const std::string& folder,
                       const std::string& name) {
  std::string target = folder + "\\" + name;
  // FALSE lets the copy overwrite a target that already exists.
  CopyFileA(source.c_str(), target.c_str(), FALSE);
  return target;
}

bool FileExists(const std::string& path) {
  // A folder also counts as existing.
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  // The file is truncated first and written in binary, so the bytes land exactly as given, with no
  // newline translation.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace test
