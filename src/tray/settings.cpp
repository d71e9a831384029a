#include "tray/settings.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "common/menu.h"
#include "common/owners.h"
#include "common/process_paths.h"
#include "common/texts.h"
#include "tray/ini_edit.h"
#include "tray/setting_values.h"

namespace vornik {

namespace {

constexpr DWORD kReadBufferSize = 10240;  // includes the terminating zero
// The file is read and copied in pieces of this size, so that a flip needs
// the same memory whatever the file's size.
constexpr DWORD kPieceSize = 64 * 1024;
// Ends the name of the file beside config.ini that takes the new content.
constexpr char kTemporarySuffix[] = ".tmp";

std::string ReadProfileString(const std::string& path, const char* key, const char* fallback) {
  std::string buffer(kReadBufferSize, '\0');
  const DWORD length = GetPrivateProfileStringA(texts::kSettingsSection, key, fallback,
                                                buffer.data(), kReadBufferSize, path.c_str());
  buffer.resize(length);
  return buffer;
}

// The platform's reader may keep a file it has read in memory; a file read
// only to check it need not stay there.
void ForgetProfile(const std::string& path) {
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
}

std::string Utf8FromAnsi(const char* text) {
  const int wideLength = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (wideLength <= 0) return std::string();
  std::vector<wchar_t> wide(static_cast<size_t>(wideLength));
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), wideLength);
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, utf8.data(), length, nullptr, nullptr);
  utf8.resize(static_cast<size_t>(length) - 1);
  return utf8;
}

// The read-only attribute says the file is not to be written, even to a
// user whose rights would let a replacement through.
bool IsReadOnly(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information = {};
  return !GetFileInformationByHandle(file, &information) ||
         (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool Rewind(HANDLE file) { return SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0; }

// Reads up to a piece; false on a read error. An empty piece is the end.
bool ReadPiece(HANDLE file, std::string& piece) {
  piece.resize(kPieceSize);
  DWORD read = 0;
  if (!ReadFile(file, piece.data(), kPieceSize, &read, nullptr)) return false;
  piece.resize(read);
  return true;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  DWORD written = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

// The file's first bytes, enough to know its encoding.
std::optional<IniEncoding> EncodingOfFile(HANDLE file) {
  char first[3] = {};
  DWORD read = 0;
  if (!Rewind(file) || !ReadFile(file, first, sizeof first, &read, nullptr)) return std::nullopt;
  return EncodingOf(std::string_view(first, read));
}

// Where the key's value goes in the file, read in pieces.
std::optional<IniEdit> FindEdit(HANDLE file, IniEncoding encoding, const char* key,
                                const char* value) {
  const std::string keyText = encoding == IniEncoding::Utf8 ? Utf8FromAnsi(key) : key;
  if (keyText.empty()) return std::nullopt;
  IniValueFinder finder(encoding, AnsiTextRules(), texts::kSettingsSection, keyText, value);
  if (file && !Rewind(file)) return std::nullopt;
  std::string piece;
  while (file) {
    if (!ReadPiece(file, piece)) return std::nullopt;
    if (piece.empty() || !finder.Feed(piece)) break;
  }
  return finder.Finish();
}

// Copies `count` bytes (all that is left when it is nothing) from one file to another.
bool CopyBytes(HANDLE from, HANDLE to, std::optional<std::uint64_t> count) {
  std::string piece;
  std::uint64_t left = count.value_or(~std::uint64_t{0});
  while (left > 0) {
    const DWORD want = static_cast<DWORD>(std::min<std::uint64_t>(left, kPieceSize));
    piece.resize(want);
    DWORD read = 0;
    if (!ReadFile(from, piece.data(), want, &read, nullptr)) return false;
    if (read == 0) return !count;  // the end, expected only when copying all
    if (!WriteAll(to, std::string_view(piece.data(), read))) return false;
    left -= read;
  }
  return true;
}

bool Skip(HANDLE file, std::uint64_t count) {
  LARGE_INTEGER distance;
  distance.QuadPart = static_cast<LONGLONG>(count);
  return SetFilePointerEx(file, distance, nullptr, FILE_CURRENT) != 0;
}

bool IsPassingConflict(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Another program that has the file open for a moment (a virus scanner, an
// indexer) is waited for, a little, and only while its error is one that
// passes: the wait is on the GUI thread, where it holds the hotkeys and the
// tray. One write waits this long at most, in all.
constexpr DWORD kConflictWaitMs = 50;
constexpr DWORD kConflictPauseMs = 5;

class ConflictWait {
 public:
  // After a failure with `error`: true, once it has paused, when the error
  // may pass and there is time left.
  bool Again(DWORD error) {
    if (!IsPassingConflict(error) || GetTickCount() - start_ >= kConflictWaitMs) return false;
    Sleep(kConflictPauseMs);
    return true;
  }

 private:
  const DWORD start_ = GetTickCount();
};

// Opens `path` as CreateFileA does, waited for while another program holds it.
UniqueHandle OpenWaiting(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                         ConflictWait& wait, DWORD& error) {
  for (;;) {
    UniqueHandle file(CreateFileA(path.c_str(), access, share, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    error = file ? ERROR_SUCCESS : GetLastError();
    if (file || !wait.Again(error)) return file;
  }
}

// config.ini to be read and changed, with no one else writing it meanwhile.
// A program that keeps it open for writing and lets others write too is
// shared with, as the platform's writer does, rather than the flip lost.
UniqueHandle OpenForEdit(const std::string& path, ConflictWait& wait, DWORD& error) {
  UniqueHandle file = OpenWaiting(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                  OPEN_EXISTING, wait, error);
  if (!file && IsPassingConflict(error)) {
    file = OpenWaiting(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       OPEN_EXISTING, wait, error);
  }
  return file;
}

// ERROR_SUCCESS when nothing keeps `path` from being replaced now (no file
// is fine), else why. Asked before a replace is tried: Wine's ReplaceFileA
// leaves an empty file beside the target each time it fails.
DWORD ReplaceBlocker(const std::string& path) {
  UniqueHandle file(CreateFileA(path.c_str(), DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file) return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
}

// The new content goes to a file of its own beside config.ini, which then
// takes config.ini's place in one step: a crash, a full disk or a failed write
// leaves config.ini as it was. Deleted unless it took that place, or holds
// the only copy of the settings.
class TemporaryFile {
 public:
  // Deleted by the system when its handle closes, until it is complete: a
  // process that ends while writing it leaves nothing behind.
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {
    file_.reset(CreateFileA(path_.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file_ && !DeleteOnClose(true)) file_.reset();
  }
  ~TemporaryFile() {
    file_.reset();
    if (!placed_ && !kept_) DeleteFileA(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  explicit operator bool() const { return static_cast<bool>(file_); }
  HANDLE get() const { return file_.get(); }
  const std::string& path() const { return path_; }

  // On the disk, not only in the system's cache, before it takes the place.
  bool Close() {
    const bool complete = FlushFileBuffers(file_.get()) && DeleteOnClose(false);
    file_.reset();
    return complete;
  }

  // Gone at once, with the room it took.
  void Discard() {
    file_.reset();
    DeleteFileA(path_.c_str());
  }

  // Replaces `target` (which may not exist yet). ReplaceFileA keeps the
  // target's attributes and rights; where it cannot, a plain move does.
  bool Replace(const std::string& target, ConflictWait& wait) {
    for (;;) {
      // Held by another program for now: not tried until it lets go.
      DWORD error = ReplaceBlocker(target);
      if (!IsPassingConflict(error)) {
        placed_ = ReplaceFileA(target.c_str(), path_.c_str(), nullptr,
                               REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
        if (placed_) return true;
        error = GetLastError();
        placed_ = MoveFileExA(path_.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        if (placed_) return true;
        if (!IsPassingConflict(error)) error = GetLastError();
      }
      if (!wait.Again(error)) return false;
    }
  }

  // Writes the complete content into `target` itself, as the platform's
  // writer does: opened for writing, sharing reading and writing, the content
  // put in and the end set. Where that fails and `target` is gone (a replace
  // that failed half-way), this file is kept: it holds the only copy.
  bool WriteInto(const std::string& target, ConflictWait& wait) {
    UniqueHandle from(CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD error = ERROR_SUCCESS;
    UniqueHandle to = OpenWaiting(target, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  OPEN_ALWAYS, wait, error);
    const bool written = from && to && CopyBytes(from.get(), to.get(), {}) &&
                         SetEndOfFile(to.get()) && FlushFileBuffers(to.get());
    to.reset();
    if (!written && GetFileAttributesA(target.c_str()) == INVALID_FILE_ATTRIBUTES) kept_ = true;
    return written;
  }

 private:
  bool DeleteOnClose(bool deleteIt) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = deleteIt;
    return SetFileInformationByHandle(file_.get(), FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
  }

  std::string path_;
  UniqueHandle file_;
  bool placed_ = false;
  bool kept_ = false;
};

// The current file with `edit` made, written to `temporary`.
bool WriteEdited(HANDLE current, const IniEdit& edit, TemporaryFile& temporary) {
  if (current && (!Rewind(current) || !CopyBytes(current, temporary.get(), edit.at))) {
    return false;
  }
  if (!WriteAll(temporary.get(), edit.inserted)) return false;
  if (current && (!Skip(current, edit.removed) || !CopyBytes(current, temporary.get(), {}))) {
    return false;
  }
  return temporary.Close();
}

// Whether the platform's reader knows the UTF-8 mark (Wine's does; Windows'
// reads the file as ANSI text, the mark glued to the first line), asked of a
// file of a few bytes under a name the system gives out once, in the user's
// temporary folder: never the name of a write's new file. None when no such
// file could be made.
std::optional<bool> AskReaderAboutUtf8Mark() {
  char folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathA(sizeof folder, folder);
  char name[MAX_PATH] = {};
  if (length == 0 || length >= sizeof folder || !GetTempFileNameA(folder, "vnk", 0, name)) {
    return std::nullopt;
  }
  TemporaryFile file(name);
  if (!file || !WriteAll(file.get(), "\xEF\xBB\xBF[a]\r\nb=1\r\n") || !file.Close()) {
    return std::nullopt;
  }
  char value[2] = {};
  GetPrivateProfileStringA("a", "b", "", value, sizeof value, name);
  ForgetProfile(name);
  return value[0] == '1';
}

// The answer does not change while the process runs: asked once.
bool ReaderKnowsUtf8Mark() {
  static std::optional<bool> knows;
  if (!knows) knows = AskReaderAboutUtf8Mark();
  return knows.value_or(false);
}

// The new file in the temporary one. The editor reads the file as the
// platform's reader does, whatever its size; a UTF-16 file goes through the
// platform's writer, which keeps its encoding, on a copy, and is checked
// with the platform's reader, which then reads from what the writer kept.
bool PrepareNewFile(HANDLE current, IniEncoding encoding, const char* key, const char* value,
                    TemporaryFile& temporary) {
  if (encoding != IniEncoding::Utf16) {
    const std::optional<IniEdit> edit = FindEdit(current, encoding, key, value);
    return edit && WriteEdited(current, *edit, temporary);
  }
  if (!WriteEdited(current, IniEdit{}, temporary)) return false;
  WritePrivateProfileStringA(texts::kSettingsSection, key, value, temporary.path().c_str());
  const bool readsBack = ReadProfileString(temporary.path(), key, "") == value;
  ForgetProfile(temporary.path());
  return readsBack;
}

bool SeekTo(HANDLE file, std::uint64_t at) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(at);
  return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0;
}

bool WriteAt(HANDLE file, std::uint64_t at, std::string_view bytes) {
  return SeekTo(file, at) && WriteAll(file, bytes);
}

bool SetEndAt(HANDLE file, std::uint64_t at) { return SeekTo(file, at) && SetEndOfFile(file); }

// The key's line changed in config.ini itself, through the handle that read
// it, where no new file can be made beside it: what follows the change is
// rewritten from memory, as the platform's writer holds the whole file. A
// file that grows gets its new end first, so that a full disk fails before
// any byte has changed. A UTF-16 file goes to the platform's writer.
bool EditInPlace(UniqueHandle current, const std::string& path, IniEncoding encoding,
                 const char* key, const char* value) {
  if (encoding == IniEncoding::Utf16) {
    current.reset();
    return WritePrivateProfileStringA(texts::kSettingsSection, key, value, path.c_str()) != 0;
  }
  if (!current) {
    current.reset(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!current) return false;
  }
  const HANDLE file = current.get();
  const std::optional<IniEdit> edit = FindEdit(file, encoding, key, value);
  LARGE_INTEGER size = {};
  if (!edit || !GetFileSizeEx(file, &size)) return false;
  const auto end = static_cast<std::uint64_t>(size.QuadPart);
  // From the change to the end, as it is to be.
  std::string rest = edit->inserted;
  const std::uint64_t kept = end - edit->at - edit->removed;
  if (kept > 0x7FFFFFFF) return false;
  rest.resize(edit->inserted.size() + static_cast<std::size_t>(kept));
  DWORD read = 0;
  if (!SeekTo(file, edit->at + edit->removed) ||
      !ReadFile(file, rest.data() + edit->inserted.size(), static_cast<DWORD>(kept), &read,
                nullptr) ||
      read != kept) {
    return false;
  }
  const std::uint64_t newEnd = edit->at + rest.size();
  std::string_view bytes = rest;
  if (newEnd > end) {
    const std::size_t beyond = static_cast<std::size_t>(newEnd - end);
    if (!WriteAt(file, end, bytes.substr(bytes.size() - beyond))) {
      SetEndAt(file, end);
      return false;
    }
    bytes.remove_suffix(beyond);
  }
  return WriteAt(file, edit->at, bytes) && SetEndAt(file, newEnd) && FlushFileBuffers(file);
}

// This process's name for the new content beside config.ini: two copies
// writing at once never share one.
std::string TemporaryPathFor(const std::string& path) {
  return path + "." + std::to_string(GetCurrentProcessId()) + kTemporarySuffix;
}

bool SameAsciiText(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

// "config.ini.<process id>.tmp", or "config.ini.tmp", which earlier versions used.
bool IsTemporaryName(std::string_view name) {
  const std::string_view base = texts::kSettingsFileName;
  const std::string_view suffix = kTemporarySuffix;
  if (name.size() < base.size() + suffix.size() ||
      !SameAsciiText(name.substr(0, base.size()), base) ||
      !SameAsciiText(name.substr(name.size() - suffix.size()), suffix)) {
    return false;
  }
  std::string_view middle = name.substr(base.size(), name.size() - base.size() - suffix.size());
  if (middle.empty()) return true;
  if (middle.size() < 2 || middle[0] != '.') return false;
  middle.remove_prefix(1);
  return std::all_of(middle.begin(), middle.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A replace that failed half-way, with the write in place refused too, or
// a crash at the wrong moment, leaves the settings only under a temporary
// name. While config.ini is missing, the newest such file takes its place;
// an existing config.ini is never replaced by one.
void PutBackLeftover(const std::string& path) {
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES ||
      GetLastError() != ERROR_FILE_NOT_FOUND) {
    return;
  }
  WIN32_FIND_DATAA found;
  UniqueFind find(FindFirstFileA((path + "*").c_str(), &found));
  std::string newest;
  FILETIME newestTime = {};
  for (bool more = static_cast<bool>(find); more; more = FindNextFileA(find.get(), &found) != 0) {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsTemporaryName(found.cFileName)) {
      continue;
    }
    if (newest.empty() || CompareFileTime(&found.ftLastWriteTime, &newestTime) > 0) {
      newest = found.cFileName;
      newestTime = found.ftLastWriteTime;
    }
  }
  if (newest.empty()) return;
  const std::string folder = path.substr(0, path.size() - std::strlen(texts::kSettingsFileName));
  const std::string leftover = folder + newest;
  if (MoveFileExA(leftover.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) return;
  // A folder that refuses renames may still let a file be made.
  if (CopyFileA(leftover.c_str(), path.c_str(), TRUE)) DeleteFileA(leftover.c_str());
}

}  // namespace

IniTextRules AnsiTextRules() {
  IniTextRules rules;
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    rules.leadByte[b] = IsDBCSLeadByte(static_cast<BYTE>(b)) != 0;
    if (!rules.leadByte[b]) CharLowerBuffA(&c, 1);
    rules.lower[b] = static_cast<unsigned char>(c);
  }
  return rules;
}

std::string SettingsPath() { return RunDirectory() + "\\" + texts::kSettingsFileName; }

std::string ReadSetting(const char* key, const char* fallback) {
  return ReadProfileString(SettingsPath(), key, fallback);
}

int WriteSetting(const char* key, const char* value) {
  const std::string path = SettingsPath();
  PutBackLeftover(path);
  ConflictWait wait;
  DWORD error = ERROR_SUCCESS;
  UniqueHandle current = OpenForEdit(path, wait, error);
  if (!current && error != ERROR_FILE_NOT_FOUND) return 0;
  const HANDLE source = current ? current.get() : nullptr;
  if (source && IsReadOnly(source)) return 0;
  const std::optional<IniEncoding> encoding =
      source ? EncodingOfFile(source) : std::optional<IniEncoding>(IniEncoding::Ansi);
  if (!encoding) return 0;
  IniEncoding readAs = *encoding;
  if (readAs == IniEncoding::Utf8 && !ReaderKnowsUtf8Mark()) readAs = IniEncoding::Ansi;
  TemporaryFile temporary(TemporaryPathFor(path));
  if (!temporary || !PrepareNewFile(source, readAs, key, value, temporary)) {
    // No new file beside config.ini: a folder that lets config.ini be
    // changed but nothing be made beside it, a name that is taken, a full
    // disk. The change goes into config.ini itself.
    temporary.Discard();
    return EditInPlace(std::move(current), path, readAs, key, value) ? 1 : 0;
  }
  current.reset();
  if (temporary.Replace(path, wait)) return 1;
  // Held open by another program that does not let it be replaced, or the
  // replace refused: the content goes in place, as the platform's writer
  // puts it, rather than the flip being lost.
  return temporary.WriteInto(path, wait) ? 1 : 0;
}

void ApplySettingsAtStartup() {
  PutBackLeftover(SettingsPath());
  // The menu starts with the result message on and start with Windows off;
  // only a departure from those defaults changes a check mark.
  if (!ShowResultStartsOn(ReadSetting(texts::kShowResultKey, kShowResultDefault))) {
    SetItemChecked(MenuItem::ShowResultSwitch, 0);
  }
  if (AutoStartStartsOn(ReadSetting(texts::kAutoStartKey, kAutoStartDefault))) {
    SetItemChecked(MenuItem::AutoStartSwitch, 1);
  }
}

void ToggleShowResult() {
  if (IsItemChecked(MenuItem::ShowResultSwitch)) {
    WriteSetting(texts::kShowResultKey, kSettingOff);
    SetItemChecked(MenuItem::ShowResultSwitch, 0);
  } else {
    WriteSetting(texts::kShowResultKey, kSettingOn);
    SetItemChecked(MenuItem::ShowResultSwitch, 1);
  }
}

}  // namespace vornik
