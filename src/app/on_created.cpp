#include "app/on_created.h"

#include "app/lifecycle.h"
#include "app/main_window.h"
#include "app/single_instance.h"
#include "assets/clips.h"
#include "assets/playback.h"
#include "assets/tray_icon_file.h"
#include "common/ids.h"
#include "common/texts.h"
#include "forcestop/hotkeys.h"
#include "tray/settings.h"
#include "tray/tray_icon.h"

namespace vornik {

namespace {

constexpr UINT kExclamationOk = MB_OK | MB_ICONEXCLAMATION;

}  // namespace

void OnMainWindowCreated() {
  // No step looks at another's outcome: a failed hotkey is stored as 0, a
  // missing icon or sound device is ignored, and start-up goes on. The guard
  // comes last, so a refused copy has already done all of the above.
  ApplySettingsAtStartup();
  PlayClip(assets::StartupClip, assets::StartupClipSize, false);
  // MOD_NOREPEAT: a held key is one press. Without it keyboard auto-repeat
  // sends more WM_HOTKEY while Control+Windows+Delete is held, and each one
  // stops whatever came to the front after the last.
  constexpr UINT kModifiers = kHotkeyModifiers | MOD_NOREPEAT;
  ForceStopHotkeyId =
      RegisterGlobalHotkey(MainWindow(), RelayLabel(), kModifiers, kForceStopKey, ExitSequence);
  ExitHotkeyId =
      RegisterGlobalHotkey(MainWindow(), RelayLabel(), kModifiers, kExitKey, ExitSequence);
  SetTrayIcon(MainWindow(), assets::TrayIconFile, assets::TrayIconFileSize, texts::kTrayTip);
  SingleInstanceGuard(ids::kSingleInstanceEventName, texts::kAlreadyRunning, kExclamationOk);
}

}  // namespace vornik
