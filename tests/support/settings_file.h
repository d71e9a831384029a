// The settings file and the start-up shortcut as a test sees them from outside.
#pragma once

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "common/owners.h"
#include "expected_values.h"
#include "driver.h"

namespace test {

inline std::string ConfigPath(const std::string& folder) {
  return folder + "\\" + expected::kSettingsFileName;
}

// The file as the platform writes it: the section line, then key=value lines.
inline std::string ConfigBytes(std::initializer_list<std::pair<const char*, const char*>> keys) {
  std::string bytes = std::string("[") + expected::kSettingsSection + "]\r\n";
  for (const auto& [key, value] : keys) bytes += std::string(key) + "=" + value + "\r\n";
  return bytes;
}

// A key's value in the file, or "<missing>".
inline std::string ConfigValue(const std::string& folder, const char* key) {
  char value[256] = {};
  GetPrivateProfileStringA(expected::kSettingsSection, key, "<missing>", value, sizeof value,
                           ConfigPath(folder).c_str());
  return value;
}

inline std::string StartupFolder() {
  char folder[MAX_PATH] = {};
  SHGetSpecialFolderPathA(nullptr, folder, CSIDL_STARTUP, FALSE);
  return folder;
}

inline std::string StartupShortcut() {
  return StartupFolder() + "\\" + expected::kExeName + ".lnk";
}

struct ComScope {
  ComScope() { CoInitialize(nullptr); }
  ~ComScope() { CoUninitialize(); }
};

// The target path stored in a shortcut file, read back through the shell.
inline std::string ShortcutTarget(const std::string& shortcut) {
  ComScope com;
  vornik::ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              link.put()))) {
    return "<no shell link>";
  }
  vornik::ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.put()))) return "<no persist file>";
  wchar_t widePath[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, shortcut.c_str(), -1, widePath, MAX_PATH);
  if (FAILED(file->Load(widePath, STGM_READ))) return "<not loaded>";
  char target[MAX_PATH] = {};
  link->GetPath(target, sizeof target, nullptr, SLGP_RAWPATH);
  return target;
}

// No start-up shortcut while it lives, nor after: a case that flips the
// start-with-Windows switch leaves none behind for the next one.
struct CleanStartupFolder {
  CleanStartupFolder() { DeleteFileA(StartupShortcut().c_str()); }
  ~CleanStartupFolder() { DeleteFileA(StartupShortcut().c_str()); }
};

// Runs menu commands and then closes the main window (WM_CLOSE: the end
// without the exit clip and its pause, which these cases do not test), and
// waits for the end: the messages run in the order posted, so whatever the
// commands write is on disk once the process is gone.
inline bool CommandThenQuit(Vornik& vornik, std::initializer_list<std::uint32_t> commands) {
  for (std::uint32_t command : commands) vornik.PostCommand(command);
  vornik.PostClose();
  return vornik.process().WaitExit() && vornik.process().ExitCode() == 0;
}

}  // namespace test
