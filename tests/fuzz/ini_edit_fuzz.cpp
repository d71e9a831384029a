// libFuzzer target: setting a value in an INI file's bytes. What the model of
// the platform's reader then reads is the new value; every other key reads as
// before; only the key's own line gives way; and the file fed in pieces gives
// the same edit as the file fed whole.
//
// The first byte chooses the file's reading (GBK, a single-byte code page,
// UTF-8 behind its mark), the key and the value; the second the size of the
// pieces; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "ini_reader_model.h"
#include "tray/ini_edit.h"

namespace {

using vornik::IniEdit;
using vornik::IniEncoding;
using vornik::IniTextRules;

constexpr char kSection[] = "enforce stop";

struct Setup {
  IniEncoding encoding;
  IniTextRules rules;
  std::string key;
  std::string value;
};

Setup SetupOf(std::uint8_t choice) {
  Setup setup{IniEncoding::Ansi, model::GbkRules(), "", (choice & 0x10) ? "1" : "0"};
  const int reading = choice & 3;
  if (reading == 1) setup.rules = vornik::AsciiTextRules();
  if (reading == 2) setup.encoding = IniEncoding::Utf8;
  const bool utf8 = setup.encoding == IniEncoding::Utf8;
  switch ((choice >> 2) & 3) {
    case 0: setup.key = utf8 ? "\xE5\xBC\xB9\xE6\xA1\x86" : "\xB5\xAF\xBF\xF2"; break;  // 弹框
    case 1: setup.key = utf8 ? "\xE8\x87\xAA\xE5\x90\xAF" : "\xD7\xD4\xC6\xF4"; break;  // 自启
    case 2: setup.key = "k"; break;
    default: setup.key = "[k"; break;
  }
  return setup;
}

IniEdit EditInPieces(const Setup& setup, std::string_view file, std::size_t piece) {
  vornik::IniValueFinder finder(setup.encoding, setup.rules, kSection, setup.key, setup.value);
  for (std::size_t at = 0; at < file.size(); at += piece) {
    if (!finder.Feed(file.substr(at, piece))) break;
  }
  return finder.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 2) return 0;
  const Setup setup = SetupOf(bytes[0]);
  const std::size_t piece = 1 + bytes[1];
  std::string file(reinterpret_cast<const char*>(bytes + 2), size - 2);
  if (setup.encoding == IniEncoding::Utf8) file = "\xEF\xBB\xBF" + file;

  const IniEdit edit = EditInPieces(setup, file, file.size() + 1);
  const IniEdit pieces = EditInPieces(setup, file, piece);
  fuzz::Check(edit.at == pieces.at && edit.removed == pieces.removed &&
                  edit.inserted == pieces.inserted,
              "the edit does not depend on how the file is cut into pieces");
  fuzz::Check(edit.at <= file.size() && edit.removed <= file.size() - edit.at,
              "the edit lies within the file");
  const std::string result = vornik::Edited(file, edit);

  const model::Profile before(file, setup.encoding, setup.rules);
  const model::Profile after(result, setup.encoding, setup.rules);
  fuzz::Check(after.Read(kSection, setup.key, "<default>") == setup.value,
              "the reader reads the new value");

  // Only the key's own line gives way; a missing key is only added.
  const model::Key* ours = before.Find(kSection, setup.key);
  if (edit.removed > 0) {
    fuzz::Check(ours && ours->lineStart == edit.at && ours->lineEnd == edit.at + edit.removed,
                "what is replaced is the line the reader takes for the key");
  } else {
    fuzz::Check(ours == nullptr, "a key the reader finds has its line replaced");
  }

  // Every other key reads as before. Half a double-byte character at the very
  // end takes the line break added after it, and reads as something else.
  const bool endsInHalf =
      setup.encoding == IniEncoding::Ansi && edit.at == file.size() && [&] {
        std::size_t i = 0;
        bool half = false;
        while (i < file.size()) {
          half = setup.rules.leadByte[static_cast<unsigned char>(file[i])] && i + 1 == file.size();
          i += setup.rules.leadByte[static_cast<unsigned char>(file[i])] ? 2 : 1;
        }
        return half;
      }();
  for (const model::Section& section : before.sections()) {
    for (const model::Key& key : section.keys) {
      const model::Key* was = before.FindNamed(section.name, key.name);
      if (was != &key || was == ours) continue;  // a later duplicate, or ours
      if (endsInHalf && key.lineEnd == file.size()) continue;
      const model::Key* now = after.FindNamed(section.name, key.name);
      fuzz::Check(now && now->value == key.value, "every other key reads as before");
    }
  }
  return 0;
}
