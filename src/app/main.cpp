// Process entry: from start to the message loop.
#include <windows.h>
#include <ole2.h>

#include "app/lifecycle.h"
#include "app/main_window.h"
#include "app/on_created.h"
#include "common/message_box.h"
#include "common/process_paths.h"
#include "common/system_library.h"
#include "common/texts.h"
#include "forcestop/force_stop.h"

using namespace vornik;

namespace {

// The DLL search is narrowed in a TLS callback, which the loader runs before
// the executable's entry point: the static runtime's constructors run there,
// before WinMain, and one of them (the stack protector's seeding, through
// CryptAcquireContextA) loads the crypto provider and its DLLs by name. Left
// to WinMain, a bcrypt.dll beside the exe, which may be in Downloads, was loaded.
void NTAPI NarrowDllSearchFirst(PVOID, DWORD reason, PVOID) {
  if (reason == DLL_PROCESS_ATTACH) RestrictDllSearchToSystem();
}

}  // namespace

// In the TLS callback list (.CRT$XLA to .CRT$XLZ, sorted by the linker and
// kept whole), ahead of the runtime's own (.CRT$XLC).
extern "C" __attribute__((section(".CRT$XLB"), used))
const PIMAGE_TLS_CALLBACK vornikNarrowDllSearchFirst = NarrowDllSearchFirst;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  SetCurrentDirectoryA(RunDirectory().c_str());
  // The start-with-Windows shortcut creates a COM object on this thread.
  OleInitialize(nullptr);
  AddCleanup(ShutdownCleanup);

  if (!CreateMainWindow(instance)) {
    ShowMessage(texts::kNoWindowError, texts::kNoWindowErrorTitle, MB_ICONERROR);
    ClearCleanupList();
    EndProgram(-1);
  }
  OnMainWindowCreated();

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // Only a close from outside gets here: the window is gone, so is the icon.
  EndProgram(static_cast<int>(message.wParam));
}
