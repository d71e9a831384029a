#include "forcestop/last_result.h"

namespace vornik {

// Swapping with a temporary empties LastResultTitle and frees its buffer as well.
void ShutdownCleanup() {
  std::string().swap(LastResultTitle);
}

}  // namespace vornik
