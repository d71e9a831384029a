// Small move-only owners for Win32 resources, so that no return path leaks one.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace vornik {

// Owns one Win32 value and passes it to Traits::Close when it is replaced or destroyed, but only
// if Traits::IsValid accepts it. Each Traits supplies Value, Invalid, IsValid and Close.
template <typename Traits>
class Unique {
 public:
  using Value = typename Traits::Value;

  Unique() = default;
  explicit Unique(Value value) : value_(value) {}
  ~Unique() { reset(); }
  // The moved-from owner is left holding Invalid(), so only one of the two ever closes the value.
  Unique(Unique&& other) noexcept : value_(other.release()) {}
  Unique& operator=(Unique&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;

  Value get() const { return value_; }
  // Goes by Traits::IsValid, not by comparison with Invalid(): a UniqueHandle holding
  // INVALID_HANDLE_VALUE also tests false.
  explicit operator bool() const { return Traits::IsValid(value_); }
  // Gives up ownership without closing; from then on the caller must close the value.
  Value release() { return std::exchange(value_, Traits::Invalid()); }
  // The old value is closed before the new one is stored; calling it with no argument just empties
  // the owner.
  void reset(Value value = Traits::Invalid()) {
    if (Traits::IsValid(value_)) Traits::Close(value_);
    value_ = value;
  }

 private:
  Value value_ = Traits::Invalid();
};

struct HandleTraits {
  using Value = HANDLE;
  static Value Invalid() { return nullptr; }
  // Win32 calls that return a HANDLE report failure either as null or as INVALID_HANDLE_VALUE, so
  // both count as empty here and neither is closed.
  static bool IsValid(Value v) { return v != nullptr && v != INVALID_HANDLE_VALUE; }
  static void Close(Value v) { CloseHandle(v); }
};

struct IconTraits {
  using Value = HICON;
  static Value Invalid() { return nullptr; }
  static bool IsValid(Value v) { return v != nullptr; }
  static void Close(Value v) { DestroyIcon(v); }
};

struct MenuTraits {
  using Value = HMENU;
  static Value Invalid() { return nullptr; }
  static bool IsValid(Value v) { return v != nullptr; }
  static void Close(Value v) { DestroyMenu(v); }
};

struct RegKeyTraits {
  using Value = HKEY;
  static Value Invalid() { return nullptr; }
  static bool IsValid(Value v) { return v != nullptr; }
  static void Close(Value v) { RegCloseKey(v); }
};

// A directory search (FindFirstFileA), which fails with INVALID_HANDLE_VALUE.
struct FindTraits {
  using Value = HANDLE;
  // A search handle's empty value is INVALID_HANDLE_VALUE, so a default-constructed UniqueFind
  // does not hold null.
  static Value Invalid() { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Value v) { return v != INVALID_HANDLE_VALUE; }
  static void Close(Value v) { FindClose(v); }
};

struct ModuleTraits {
  using Value = HMODULE;
  static Value Invalid() { return nullptr; }
  static bool IsValid(Value v) { return v != nullptr; }
  static void Close(Value v) { FreeLibrary(v); }
};

using UniqueHandle = Unique<HandleTraits>;
using UniqueIcon = Unique<IconTraits>;
using UniqueMenu = Unique<MenuTraits>;
using UniqueRegKey = Unique<RegKeyTraits>;
using UniqueModule = Unique<ModuleTraits>;
using UniqueFind = Unique<FindTraits>;

// A COM interface pointer, released once.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { reset(); }
  // The source is left null, so the reference is released once, by the new owner.
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  Interface* get() const { return p_; }
  Interface* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For the out-parameter of CoCreateInstance and QueryInterface.
  void** put() {
    // Releases the current reference first, so the call that fills the out-parameter cannot
    // overwrite a reference that is still owned.
    reset();
    return reinterpret_cast<void**>(&p_);
  }
  void reset() {
    // p_ is cleared before Release is called, so after reset the ComPtr never holds a released
    // pointer.
    if (p_) std::exchange(p_, nullptr)->Release();
  }

 private:
  Interface* p_ = nullptr;
};

}  // namespace vornik
