// The platform's profile reader as a plain whole-file parse, written apart
// from the program's streaming editor so that each checks the other: the
// native tests and the fuzz target hold the editor to it, and a Windows test
// holds it to the real GetPrivateProfileStringA on a table of files.
//
// Its rules, seen under Wine: the text is cut into characters (in an ANSI file
// a lead byte takes the next byte, whatever it is), and into lines at every CR
// and LF; lines are trimmed of space, tab, VT, FF and ^Z and blank ones are
// skipped; a line starting with '[' that holds a ']' opens a section named by
// what lies between the '[' and the last ']', trimmed; any other line is a
// key named by what comes before its first '=' (the whole line when there is
// none: a key without a value), trimmed, its value what follows, trimmed.
// Names and values end at a NUL; names compare with single bytes folded and
// double-byte characters as they are. Lines before the first header belong
// to a section without a name. A lookup takes the first section of the name
// and in it the first key of the name. (A value in matching quotes loses
// them; the program's values have none.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tray/ini_edit.h"

namespace model {

using vornik::IniEncoding;
using vornik::IniTextRules;

// GBK, the code page of the program's texts: 0x81 to 0xFE lead.
inline IniTextRules GbkRules() {
  IniTextRules rules = vornik::AsciiTextRules();
  for (int b = 0x81; b <= 0xFE; ++b) rules.leadByte[b] = true;
  return rules;
}

struct Key {
  std::string name;                  // folded, cut at a NUL
  std::optional<std::string> value;  // none: a line without '='
  std::uint64_t lineStart = 0;       // the line's bytes, without its ending
  std::uint64_t lineEnd = 0;
};

struct Section {
  std::string name;  // folded, cut at a NUL
  std::vector<Key> keys;
};

class Profile {
 public:
  Profile(std::string_view bytes, IniEncoding encoding, const IniTextRules& rules)
      : rules_(encoding == IniEncoding::Ansi ? rules : vornik::AsciiTextRules()) {
    const std::size_t start = vornik::ByteOrderMarkSize(encoding);
    sections_.push_back({});
    std::vector<Char> line;
    std::uint64_t lineStart = start;
    for (std::size_t i = start; i < bytes.size();) {
      Char c{std::string(1, bytes[i]), i};
      if (rules_.leadByte[static_cast<unsigned char>(bytes[i])] && i + 1 < bytes.size()) {
        c.bytes += bytes[i + 1];
      }
      i += c.bytes.size();
      if (c.bytes == "\r" || c.bytes == "\n") {
        AddLine(line, lineStart, c.at);
        line.clear();
        lineStart = i;
      } else {
        line.push_back(c);
      }
    }
    AddLine(line, lineStart, bytes.size());
  }

  const std::vector<Section>& sections() const { return sections_; }

  // The key line a lookup finds, if any.
  const Key* Find(std::string_view section, std::string_view key) const {
    return FindNamed(Folded(Trimmed(Split(section))), Folded(Trimmed(Split(key))));
  }

  // The same for names as sections() gives them.
  const Key* FindNamed(std::string_view section, std::string_view key) const {
    for (const Section& s : sections_) {
      if (s.name != section) continue;
      for (const Key& k : s.keys) {
        if (k.name == key) return &k;
      }
      return nullptr;  // only the first section of the name counts
    }
    return nullptr;
  }

  // What GetPrivateProfileString gives: the value, or the default.
  std::string Read(std::string_view section, std::string_view key,
                   std::string_view fallback) const {
    const Key* k = Find(section, key);
    if (!k || !k->value) return std::string(fallback);
    const std::string& v = *k->value;
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
      return v.substr(1, v.size() - 2);
    }
    return v;
  }

 private:
  struct Char {
    std::string bytes;
    std::uint64_t at;
  };
  
  static bool IsBlank(const Char& c) {
    return c.bytes.size() == 1 && std::string_view(" \t\v\f\x1A").find(c.bytes[0]) !=
                                      std::string_view::npos;
  }

  std::vector<Char> Split(std::string_view text) const {
    std::vector<Char> chars;
    for (std::size_t i = 0; i < text.size();) {
      Char c{std::string(1, text[i]), i};
      if (rules_.leadByte[static_cast<unsigned char>(text[i])] && i + 1 < text.size()) {
        c.bytes += text[i + 1];
      }
      i += c.bytes.size();
      chars.push_back(c);
    }
    return chars;
  }

  static std::vector<Char> Trimmed(std::vector<Char> chars) {
    while (!chars.empty() && IsBlank(chars.back())) chars.pop_back();
    std::size_t first = 0;
    while (first < chars.size() && IsBlank(chars[first])) ++first;
    chars.erase(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(first));
    return chars;
  }

  // The text up to its first NUL.
  static std::string Text(const std::vector<Char>& chars) {
    std::string text;
    for (const Char& c : chars) {
      if (c.bytes == std::string(1, '\0')) break;
      text += c.bytes;
    }
    return text;
  }

  std::string Folded(const std::vector<Char>& chars) const {
    std::string text;
    for (const Char& c : chars) {
      if (c.bytes == std::string(1, '\0')) break;
      if (c.bytes.size() == 1) {
        text += static_cast<char>(rules_.lower[static_cast<unsigned char>(c.bytes[0])]);
      } else {
        text += c.bytes;
      }
    }
    return text;
  }

  void AddLine(const std::vector<Char>& raw, std::uint64_t start, std::uint64_t end) {
    const std::vector<Char> line = Trimmed(raw);
    if (line.empty()) return;
    if (line.front().bytes == "[") {
      std::size_t close = line.size();
      for (std::size_t i = line.size(); i-- > 1;) {
        if (line[i].bytes == "]") {
          close = i;
          break;
        }
      }
      if (close < line.size()) {
        const std::vector<Char> name(line.begin() + 1,
                                     line.begin() + static_cast<std::ptrdiff_t>(close));
        sections_.push_back({Folded(Trimmed(name)), {}});
        return;
      }
    }
    std::size_t equals = 0;
    while (equals < line.size() && line[equals].bytes != "=") ++equals;
    Key key;
    key.name = Folded(Trimmed({line.begin(), line.begin() + static_cast<std::ptrdiff_t>(equals)}));
    if (equals < line.size()) {
      key.value = Text(Trimmed({line.begin() + static_cast<std::ptrdiff_t>(equals) + 1, line.end()}));
    }
    key.lineStart = start;
    key.lineEnd = end;
    sections_.back().keys.push_back(key);
  }

  IniTextRules rules_;
  std::vector<Section> sections_;
};

}  // namespace model
