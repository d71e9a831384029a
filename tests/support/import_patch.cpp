/*
 * Swaps a pointer in the main module's import address table while an ImportPatch lives. ImportSlot
 * walks the PE headers to the import descriptor of the named DLL and then to the slot of the named
 * function; the constructor saves that slot's pointer before writing the replacement, and the
 * destructor writes it back. When the function is not imported by name, slot_ stays null and both
 * do nothing.
 */
#include "import_patch.h"

#include <windows.h>

#include <cstring>

namespace test {

namespace {

template <typename T>
T* At(BYTE* base, DWORD offset) {
  return reinterpret_cast<T*>(base + offset);
}

// The import address table entry of `function` from `dll`, or null.
void** ImportSlot(const char* dll, const char* function) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
  const auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  const auto* nt = At<IMAGE_NT_HEADERS>(base, dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return nullptr;
  for (auto* entry = At<IMAGE_IMPORT_DESCRIPTOR>(base, imports.VirtualAddress); entry->Name;
       ++entry) {
    if (lstrcmpiA(At<char>(base, entry->Name), dll) != 0) continue;
    // The name array and the address array run in step, so the slot at a matching name's index is
    // the one calls go through.
    auto* names = At<IMAGE_THUNK_DATA>(base, entry->OriginalFirstThunk);
    auto* slots = At<IMAGE_THUNK_DATA>(base, entry->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      // Ordinal imports carry no name to compare, so they are passed over.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName =
          At<IMAGE_IMPORT_BY_NAME>(base, static_cast<DWORD>(names->u1.AddressOfData));
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
        return reinterpret_cast<void**>(&slots->u1.Function);
      }
    }
  }
  return nullptr;
}

void Write(void** slot, void* value) {
  DWORD protection = 0;
  // The table may lie in read-only pages, so write access is granted for this one pointer and the
  // old protection restored.
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
  *slot = value;
  VirtualProtect(slot, sizeof *slot, protection, &protection);
}

}  // namespace

ImportPatch::ImportPatch(const char* dll, const char* function, void* replacement)
    : slot_(ImportSlot(dll, function)) {
  if (!slot_) return;
  original_ = *slot_;
  Write(slot_, replacement);
}

ImportPatch::~ImportPatch() {
  if (slot_) Write(slot_, original_);
}

}  // namespace test
