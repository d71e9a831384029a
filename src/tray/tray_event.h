// What the shell reports about the tray icon, as the one number OnTrayEvent
// takes, and the tip text as the icon record holds it. No Win32 needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/lead_bytes.h"

namespace vornik {

// TrayEventKind: 1 left button up, 2 left double-click, 3 menu request.
inline constexpr int kNoTrayEvent = 0;
inline constexpr int kTrayLeftClick = 1;
inline constexpr int kTrayDoubleClick = 2;
inline constexpr int kTrayMenuRequest = 3;

// The mouse messages the shell puts in the callback's lParam (tied to their
// Win32 names in app/win32_values.cpp).
inline constexpr std::uintptr_t kLeftButtonUp = 0x0202;           // WM_LBUTTONUP
inline constexpr std::uintptr_t kLeftButtonDoubleClick = 0x0203;  // WM_LBUTTONDBLCLK
inline constexpr std::uintptr_t kRightButtonUp = 0x0205;          // WM_RBUTTONUP
inline constexpr std::uintptr_t kContextMenu = 0x007B;            // WM_CONTEXTMENU

constexpr int TrayEventKindOf(std::uintptr_t lParam) {
  switch (lParam) {
    case kLeftButtonUp: return kTrayLeftClick;
    case kLeftButtonDoubleClick: return kTrayDoubleClick;
    case kRightButtonUp: return kTrayMenuRequest;
    case kContextMenu: return kTrayMenuRequest;
    default: return kNoTrayEvent;
  }
}

// The first-version record's tip field holds 64 bytes; at most 62 are copied
// and the rest stays zero, so the text is always terminated.
inline constexpr std::size_t kTipFieldSize = 64;
inline constexpr std::size_t kTipLimit = 62;

// Writes exactly kTipFieldSize bytes to `field`; a double-byte character that
// would not fit whole is left out.
inline void CopyTrayTip(char* field, const char* tip, const LeadBytes& leadBytes) {
  for (std::size_t i = 0; i < kTipFieldSize; ++i) field[i] = 0;
  if (tip == nullptr) return;
  std::size_t length = 0;
  while (length < kTipLimit + 1 && tip[length] != 0) ++length;  // enough to see whether the last one fits
  const std::string_view kept =
      CutWholeCharacters(std::string_view(tip, length), kTipLimit, leadBytes);
  for (std::size_t i = 0; i < kept.size(); ++i) field[i] = kept[i];
}

}  // namespace vornik
