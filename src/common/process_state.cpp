/*
 * Defines the process-wide state declared in process_state.h; each value starts empty or zero.
 */
#include "common/process_state.h"

namespace vornik {

std::int32_t ForceStopHotkeyId = 0;
std::int32_t ExitHotkeyId = 0;

std::string LastResultTitle;
std::int32_t LastResultIcon = 0;

HotkeyRegistry Hotkeys;

std::vector<CleanupRoutine> CleanupList;

MainWindowState WindowState;

}  // namespace vornik
