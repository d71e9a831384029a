// The title and icon of the most recent force stop's report.
#pragma once

#include "common/process_state.h"

namespace vornik {

// LastResultTitle and LastResultIcon are in common/process_state.h.

// Releases LastResultTitle; run by EndProgram.
void ShutdownCleanup();

}  // namespace vornik
