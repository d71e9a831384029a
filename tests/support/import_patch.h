// Replaces a function that this test program imports from a DLL, for every
// call through the program's import table: the program's own code linked into
// the test calls the stand-in, and the stand-in can still call the original.
#pragma once

namespace test {

class ImportPatch {
 public:
  // Patches `function` of `dll` (e.g. "user32.dll", "RegisterHotKey") in the
  // main module's import table. Original() is null when it is not imported.
  ImportPatch(const char* dll, const char* function, void* replacement);
  ~ImportPatch();  // puts the original back
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;

  template <typename Function>
  Function Original() const {
    return reinterpret_cast<Function>(original_);
  }

 private:
  void** slot_ = nullptr;
  void* original_ = nullptr;
};

}  // namespace test
