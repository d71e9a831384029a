// Files and folders as the tests see them through Wine.
#pragma once

#include <string>

namespace test {

// The folder part of a path, cut by the system's code page as the program
// cuts its own (a test may run in a code page other than 936).
std::string FolderOf(const std::string& path);
// The folder of the running test program.
std::string TestBinDir();
// A Unix path as Wine's programs see it, through the Z: drive.
std::string PathSeenByWine(const std::string& unixPath);
// A new empty folder for one case: C:\vornik-tests\<pid>-<n>.
std::string NewCaseFolder();
// Removes every case folder this program made, with what is in it (a passing
// run leaves nothing behind; a failing one keeps them to be looked at).
void RemoveCaseFolders();
std::string CopyFileTo(const std::string& source, const std::string& folder,
                       const std::string& name);
bool FileExists(const std::string& path);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace test
