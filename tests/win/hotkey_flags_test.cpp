// The flags start-up registers its hotkeys with, seen where they reach
// RegisterHotKey: this program's import of it is replaced by a recorder, and
// start-up runs in-process. Wine 8 accepts MOD_NOREPEAT but does not honour
// it (three key-downs of a held key still give three WM_HOTKEY), so what a
// held Control+Windows+Delete does cannot be shown from outside under Wine.
#include <doctest.h>
#include <windows.h>

#include <vector>

#include "app/main_window.h"
#include "app/on_created.h"
#include "assets/playback.h"
#include "forcestop/hotkeys.h"
#include "import_patch.h"

using namespace vornik;

namespace {

struct Registration {
  int id;
  UINT modifiers;
  UINT key;
  bool operator==(const Registration& other) const {
    return id == other.id && modifiers == other.modifiers && key == other.key;
  }
};

std::vector<Registration> registrations;
decltype(&RegisterHotKey) systemRegisterHotKey = nullptr;

BOOL WINAPI RecordingRegisterHotKey(HWND window, int id, UINT modifiers, UINT key) {
  registrations.push_back({id, modifiers, key});
  return systemRegisterHotKey(window, id, modifiers, key);
}

}  // namespace

TEST_CASE("start-up registers both hotkeys with MOD_NOREPEAT, their keys and ids unchanged") {
  REQUIRE(CreateMainWindow(GetModuleHandleA(nullptr)) != nullptr);
  {
    test::ImportPatch patch("user32.dll", "RegisterHotKey",
                            reinterpret_cast<void*>(RecordingRegisterHotKey));
    systemRegisterHotKey = patch.Original<decltype(&RegisterHotKey)>();
    const bool imported = systemRegisterHotKey != nullptr;
    REQUIRE(imported);
    OnMainWindowCreated();
  }
  StopAllClips();

  const UINT modifiers = MOD_CONTROL | MOD_WIN | MOD_NOREPEAT;
  CHECK(registrations == std::vector<Registration>{{33001, modifiers, VK_DELETE},
                                                   {33002, modifiers, VK_ESCAPE}});
  // The system took them, flag and all.
  CHECK(ForceStopHotkeyId == 33001);
  CHECK(ExitHotkeyId == 33002);
}
