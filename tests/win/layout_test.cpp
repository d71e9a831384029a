// The sizes of the structures the program hands to the system, as this build
// lays them out. The same test runs 32-bit, where the product's sizes are
// real, and 64-bit; the shell and the process list take a structure only when
// its size is the one they know.
#include <doctest.h>
#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <cstddef>

TEST_CASE("the structures the program passes have the sizes the system expects") {
  constexpr bool k32 = sizeof(void*) == 4;
  struct Layout {
    const char* what;
    std::size_t size;
    std::size_t x86;
    std::size_t x64;
  };
  const Layout layouts[] = {
      // What the tray icon's calls pass as cbSize.
      {"NOTIFYICONDATAA_V1_SIZE", NOTIFYICONDATAA_V1_SIZE, 88, 104},
      // What the process list's walk passes as dwSize.
      {"PROCESSENTRY32", sizeof(PROCESSENTRY32), 296, 304},
  };
  for (const Layout& layout : layouts) {
    CAPTURE(layout.what);
    CHECK(layout.size == (k32 ? layout.x86 : layout.x64));
  }
  // The window procedure is replaced through SetWindowLongPtrA, which is
  // SetWindowLongA on 32 bits: a procedure's address must fit a LONG there.
  CHECK(sizeof(LONG_PTR) == sizeof(void*));
}
