// SettingsFile: "config.ini" beside the executable, section "enforce stop".
// Read once at start-up, written each time a switch flips; in between, the
// menu's check marks are the only live copy.
#pragma once

#include <string>

#include "tray/ini_edit.h"

namespace vornik {

// How this system's ANSI code page cuts and folds text, as the platform's
// profile reader does.
IniTextRules AnsiTextRules();

// RunDirectory + "\config.ini", built anew for every access.
std::string SettingsPath();

// The key's value, or `fallback` when the file, section or key is missing.
std::string ReadSetting(const char* key, const char* fallback);

// 1 when the value was written, else 0. No caller looks at it. Only the key's
// own line changes; a file that cannot be read is left alone. Settings left
// only under a temporary name are put back first.
int WriteSetting(const char* key, const char* value);

// Sets both check marks from the file. Only reads, but for settings left only
// under a temporary name, which are put back first; the start-up shortcut is
// left alone.
void ApplySettingsAtStartup();

// Handler of ShowResultSwitch: writes the new value, then flips the check mark
// whatever the write returned, so the switch works for the run even when the
// file cannot be written.
void ToggleShowResult();

}  // namespace vornik
