// The platform-free headers carry their own copies of a few Win32 values, so
// that what uses them builds natively. Each copy is tied here to the macro it
// stands for; this file is compiled only in the Windows builds.
#include <windows.h>

#include "common/ids.h"
#include "common/message_style.h"
#include "forcestop/result_report.h"
#include "tray/tray_event.h"

namespace vornik {

static_assert(ids::kTrayCallbackMessage == WM_APP + 100);
// A private message of the window class: inside WM_APP's range.
static_assert(ids::kHotkeyRelayMessage >= WM_APP && ids::kHotkeyRelayMessage < 0xC000);

static_assert(kSystemModal == MB_SYSTEMMODAL);
static_assert(kTaskModal == MB_TASKMODAL);

static_assert(kIconInformation == MB_ICONINFORMATION);
static_assert(kIconError == MB_ICONERROR);
static_assert(kSetForeground == MB_SETFOREGROUND);

static_assert(kLeftButtonUp == WM_LBUTTONUP);
static_assert(kLeftButtonDoubleClick == WM_LBUTTONDBLCLK);
static_assert(kRightButtonUp == WM_RBUTTONUP);
static_assert(kContextMenu == WM_CONTEXTMENU);

}  // namespace vornik
