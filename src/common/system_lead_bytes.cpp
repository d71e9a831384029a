/*
 * Takes the lead-byte ranges of CP_ACP from GetCPInfo; a failed call gives an empty LeadBytes.
 */
#include "common/system_lead_bytes.h"

#include <windows.h>

namespace vornik {

LeadBytes SystemLeadBytes() {
  CPINFO info = {};
  if (!GetCPInfo(CP_ACP, &info)) return LeadBytes();
  return LeadBytes::FromRanges(info.LeadByte, sizeof info.LeadByte);
}

}  // namespace vornik
