// What a flip of a switch leaves beside config.ini, and how long the window
// kept a sender waiting meanwhile.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "expected_values.h"
#include "driver.h"

namespace test {

// The files beside config.ini whose names begin like it (its write's
// temporary files), config.ini itself not counted.
inline std::vector<std::string> LeftBeside(const std::string& config) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((config + "*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (lstrcmpiA(found.cFileName, expected::kSettingsFileName) != 0) {
      names.push_back(found.cFileName);
    }
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return names;
}

// The name a running copy gives the new content of its config.ini.
inline std::string TemporaryNameOf(const std::string& config, DWORD vornikId) {
  return config + "." + std::to_string(vornikId) + ".tmp";
}

// Sends messages to the copy's main window, one after another, until a
// message box of the copy shows; closes that box. Returns the longest time a
// message waited for its answer, in milliseconds (kWait when one was never
// answered).
inline DWORD LongestAnswerUntilBox(Vornik& vornik) {
  const DWORD begin = GetTickCount();
  DWORD longest = 0;
  while (GetTickCount() - begin < kWait) {
    const std::vector<MessageBoxInfo> boxes = MessageBoxesOf(vornik.process().Id());
    if (!boxes.empty()) {
      CloseMessageBoxAndWait(boxes.front().window);
      return longest;
    }
    const DWORD sent = GetTickCount();
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(vornik.MainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, kWait, &result)) {
      return kWait;
    }
    longest = std::max(longest, GetTickCount() - sent);
  }
  return kWait;
}

// Flips the result-message switch with the help box asked for after it, and
// gives the longest wait of a message sent to the window during the flip.
inline DWORD FlipShowResultTimed(Vornik& vornik) {
  vornik.PostCommand(expected::kShowResultCommand);
  vornik.PostCommand(expected::kHelpCommand);
  return LongestAnswerUntilBox(vornik);
}

}  // namespace test
