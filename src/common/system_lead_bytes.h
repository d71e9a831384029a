// The lead bytes of the system's ANSI code page, in which every path and text
// of the program reaches it through the ANSI entry points.
#pragma once

#include "common/lead_bytes.h"

namespace vornik {

// Read from the system for each use; none when it cannot say.
LeadBytes SystemLeadBytes();

}  // namespace vornik
