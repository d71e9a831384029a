#include "tray/settings.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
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
// Beside config.ini, for the new content.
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

// A replace blocked by another program's open handle is tried again: at most
// this many times, this far apart (two seconds in all, on the GUI thread).
constexpr int kReplaceAttempts = 100;
constexpr DWORD kReplaceRetryMs = 20;

bool IsPassingConflict(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_LOCK_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED ||
         error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

// The new content goes to a file of its own beside config.ini, which then
// takes config.ini's place in one step: a crash, a full disk or a failed write
// leaves config.ini as it was. Deleted unless it took that place.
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

  // Replaces `target` (which may not exist yet). ReplaceFileA keeps the
  // target's attributes and rights; where it cannot, a plain move does.
  // Another program that has the file open for a moment (a reader, a virus
  // scanner, an indexer) makes the replace fail with a sharing error; it is
  // tried again for a little while, or the flip would not be saved. Other
  // errors are final.
  bool Replace(const std::string& target) {
    const bool existed = GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES;
    for (int attempt = 0; !placed_ && attempt < kReplaceAttempts; ++attempt) {
      if (attempt > 0) Sleep(kReplaceRetryMs);
      placed_ = ReplaceFileA(target.c_str(), path_.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) ||
                MoveFileExA(path_.c_str(), target.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
      if (!placed_ && !IsPassingConflict(GetLastError())) break;
    }
    // A replace that failed half-way may have taken the target away: the new
    // content, under the temporary name, is then all there is.
    if (!placed_ && existed && GetFileAttributesA(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
      kept_ = true;
    }
    return placed_;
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
// file of a few bytes at `probe`.
bool ReaderKnowsUtf8Mark(const std::string& probe) {
  TemporaryFile file(probe);
  if (!file || !WriteAll(file.get(), "\xEF\xBB\xBF[a]\r\nb=1\r\n") || !file.Close()) {
    return false;
  }
  char value[2] = {};
  GetPrivateProfileStringA("a", "b", "", value, sizeof value, probe.c_str());
  ForgetProfile(probe);
  return value[0] == '1';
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
  // Writable, and no one else writing it while it is read. None yet is fine.
  UniqueHandle current(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!current && GetLastError() != ERROR_FILE_NOT_FOUND) return 0;
  const HANDLE source = current ? current.get() : nullptr;
  if (source && IsReadOnly(source)) return 0;
  const std::optional<IniEncoding> encoding =
      source ? EncodingOfFile(source) : std::optional<IniEncoding>(IniEncoding::Ansi);
  if (!encoding) return 0;
  const std::string temporaryPath = path + kTemporarySuffix;
  IniEncoding readAs = *encoding;
  if (readAs == IniEncoding::Utf8 && !ReaderKnowsUtf8Mark(temporaryPath)) {
    readAs = IniEncoding::Ansi;
  }
  TemporaryFile temporary(temporaryPath);
  if (!temporary || !PrepareNewFile(source, readAs, key, value, temporary)) return 0;
  current.reset();
  return temporary.Replace(path) ? 1 : 0;
}

void ApplySettingsAtStartup() {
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
