// Setting one value in the bytes of an INI file while leaving every other byte
// as it was. The platform's writer re-creates the whole file from what it
// parsed, and what it cannot parse (bytes that are no text, a NUL in a line)
// it drops; a user's file must not lose anything because a switch flipped.
//
// The file is read as the platform's reader reads it, so that what it reads
// after the edit is the new value:
// - lines end at every CR and every LF; blanks are space, tab, VT, FF and ^Z;
// - a line whose first non-blank is '[' and which holds a ']' is a section
//   header, named by what lies between the '[' and its last ']', trimmed;
// - any other line is a key, named by what comes before its first '=' (all of
//   it when there is none), trimmed;
// - a name ends at its first NUL; ASCII letters compare without case;
// - only the first section of a name counts, and in it the first key line of
//   a name, even one without '=' (which reads as no value);
// - in an ANSI file the byte after a lead byte belongs to it, whatever it is
//   (a line break, a '=' or a ']' included); a UTF-8 file has no lead bytes.
// The edit is found in one pass over the bytes, in pieces of any size, with
// memory that does not grow with the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vornik {

// How the ANSI code page shapes the text: which bytes start a double-byte
// character, and what each single byte is without case.
struct IniTextRules {
  std::array<bool, 256> leadByte{};
  std::array<unsigned char, 256> lower{};
};

// No double-byte characters, ASCII letters folded: UTF-8 text, and the
// single-byte code pages as far as the program's names go.
IniTextRules AsciiTextRules();

enum class IniEncoding { Ansi, Utf8, Utf16 };

// What the file's first bytes say it is (UTF-16 either way, or UTF-8, by a
// byte-order mark; else ANSI text), and how many bytes that mark takes.
IniEncoding EncodingOf(std::string_view firstBytes);
std::size_t ByteOrderMarkSize(IniEncoding encoding);

// One change of the file: `removed` bytes at `at` give way to `inserted`.
struct IniEdit {
  std::uint64_t at = 0;
  std::uint64_t removed = 0;
  std::string inserted;
};

// Finds where `key` of `section` gets `value`: its line is rewritten whole,
// keeping its line ending; a missing key goes after its section's last
// non-blank line; a missing section goes at the end. New lines end as the
// file's first line does (CR LF in a file without one). The names and the
// value are given in the file's encoding; a UTF-8 file's mark is skipped.
class IniValueFinder {
 public:
  IniValueFinder(IniEncoding encoding, const IniTextRules& rules, std::string_view section,
                 std::string_view key, std::string_view value);

  // The file's next bytes. False once the edit is known: the rest of the
  // file need not be read.
  bool Feed(std::string_view bytes);

  // The edit, once the file has been fed (all of it, or until Feed said so).
  IniEdit Finish();

 private:
  // A name as the reader takes it from a stretch of a line: blanks skipped
  // before it, cut at its first NUL, blanks trimmed after it; kept only as
  // far as it can still equal the name looked for.
  class NameReader {
   public:
    void Reset(std::size_t limit);
    void Add(std::string_view character, bool blank);
    bool Equals(std::string_view name, const IniTextRules& rules) const;

   private:
    std::string text_;
    std::string blanks_;  // blanks after the text, kept until a non-blank follows
    std::size_t limit_ = 0;
    bool started_ = false;
    bool cut_ = false;
    bool tooLong_ = false;
  };

  void Take(std::string_view character, std::uint64_t at);
  void ResetLine();
  void EndLine(std::uint64_t breakAt, std::string_view lineBreak);
  void MarkLastLine(std::uint64_t breakAt, std::string_view lineBreak);
  void Decide(IniEdit edit);
  std::string NewLine() const;

  // What is looked for.
  IniTextRules rules_;
  std::string section_;
  std::string keyLine_;  // key=value
  std::string key_;

  // Where the bytes stand.
  std::uint64_t offset_ = 0;   // of the next byte fed
  std::uint64_t markSize_ = 0;
  std::uint64_t skip_ = 0;     // bytes of the mark still to pass
  char lead_ = 0;              // a lead byte waiting for its second byte
  bool haveLead_ = false;
  bool afterCr_ = false;       // the last character was a CR ending a line
  bool lastCharIsBreak_ = false;
  std::string firstLineBreak_;
  bool firstBreakIsThisCr_ = false;  // the first line break is the last character, a CR

  // The line being read.
  std::uint64_t lineStart_ = 0;
  bool lineHasText_ = false;
  bool bracketLine_ = false;   // its first non-blank is '['
  bool headerNameMatches_ = false;  // the text up to its last ']' so far names the section
  bool sawBracket_ = false;
  NameReader keyName_;
  bool keyNameDone_ = false;   // its '=' came
  NameReader headerName_;

  // The section looked for.
  bool inSection_ = false;
  bool sectionSeen_ = false;
  std::uint64_t insertAt_ = 0;       // after the section's last non-blank line
  bool insertAfterBreak_ = false;    // that line has its line ending
  bool lastLineEndsInCr_ = false;    // its ending is a CR, maybe followed by an LF

  bool decided_ = false;
  IniEdit edit_;
};

// `bytes` with the value set: the whole file through IniValueFinder.
std::string WithIniValue(std::string_view bytes, IniEncoding encoding, const IniTextRules& rules,
                         std::string_view section, std::string_view key, std::string_view value);

// `bytes` with `edit` made.
std::string Edited(std::string_view bytes, const IniEdit& edit);

}  // namespace vornik
