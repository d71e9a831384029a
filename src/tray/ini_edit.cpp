/*
 * Works out, in one pass over an INI file's bytes, the single edit that sets one key in one
 * section and leaves every other byte alone. Feed cuts the bytes into characters, pairing lead
 * bytes, and Take follows line breaks, key names and header names. EndLine acts on each finished
 * line. Inside the first header that matches, a line with the key is replaced; the next header
 * inserts the key after the section's last line with text. Finish closes an unterminated last line
 * or else appends the key, and Edited applies the IniEdit that results.
 */
#include "tray/ini_edit.h"

#include <utility>

namespace vornik {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Only one-byte characters can be blank, so the second byte of a double-byte character never is.
bool IsBlank(std::string_view character) {
  return character.size() == 1 && (character[0] == ' ' || character[0] == '\t' ||
                                   character[0] == '\v' || character[0] == '\f' ||
                                   character[0] == '\x1A');
}

bool IsLineBreak(std::string_view character) { return character == "\r" || character == "\n"; }

}  // namespace

// Lower-cases A to Z only and fills nothing else; the lead-byte table keeps the struct's default.
IniTextRules AsciiTextRules() {
  IniTextRules rules;
  for (int b = 0; b < 256; ++b) {
    rules.lower[b] = static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
  }
  return rules;
}

IniEncoding EncodingOf(std::string_view firstBytes) {
  auto startsWith = [&](std::string_view mark) { return firstBytes.substr(0, mark.size()) == mark; };
  // Input shorter than a mark compares only a prefix and so matches no mark.
  if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) return IniEncoding::Utf16;
  if (startsWith(kUtf8Mark)) return IniEncoding::Utf8;
  return IniEncoding::Ansi;
}

std::size_t ByteOrderMarkSize(IniEncoding encoding) {
  switch (encoding) {
    case IniEncoding::Utf8: return kUtf8Mark.size();
    case IniEncoding::Utf16: return 2;
    case IniEncoding::Ansi: break;
  }
  return 0;
}

void IniValueFinder::NameReader::Reset(std::size_t limit) {
  text_.clear();
  blanks_.clear();
  limit_ = limit;
  started_ = cut_ = tooLong_ = false;
}

void IniValueFinder::NameReader::Add(std::string_view character, bool blank) {
  if (cut_ || tooLong_) return;
  // Leading blanks are dropped, so " key" reads as "key".
  if (!started_ && blank) return;
  started_ = true;
  if (blank) {
    // Trimmed if nothing but blanks follows; only a few need keeping to know
    // that the name is too long if something does.
    if (blanks_.size() <= limit_) blanks_.append(character);
    return;
  }
  // A NUL ends the name where it stands, blanks before it included.
  const bool nul = character.size() == 1 && character[0] == '\0';
  // Blanks are kept only once something that is not blank follows them, so trailing blanks never
  // reach text_.
  text_ += blanks_;
  blanks_.clear();
  if (nul) {
    // After a NUL, Add ignores every later character because cut_ is set.
    cut_ = true;
  } else {
    text_.append(character);
  }
  // The limit is the length of the sought name; anything longer can never equal it, so collecting
  // stops.
  if (text_.size() > limit_) tooLong_ = true;
}

// Compares through rules.lower, ignoring case. A pair is compared byte for byte only where the
// sought name has a lead byte, tested at that position.
bool IniValueFinder::NameReader::Equals(std::string_view name, const IniTextRules& rules) const {
  if (tooLong_ || text_.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto a = static_cast<unsigned char>(text_[i]);
    const auto b = static_cast<unsigned char>(name[i]);
    if (rules.leadByte[b] && i + 1 < name.size()) {
      // A double-byte character compares as it is.
      if (a != b || text_[i + 1] != name[i + 1]) return false;
      ++i;
    } else if (rules.lower[a] != rules.lower[b]) {
      return false;
    }
  }
  return true;
}

IniValueFinder::IniValueFinder(IniEncoding encoding, const IniTextRules& rules,
                               std::string_view section, std::string_view key,
                               std::string_view value)
    : rules_(encoding == IniEncoding::Ansi ? rules : AsciiTextRules()),
      section_(section),
      keyLine_(std::string(key) + "=" + std::string(value)),
      key_(key) {
  // Feed skips the byte order mark and the first line starts after it, so a mark in front of a
  // header does not hide the header.
  markSize_ = skip_ = lineStart_ = ByteOrderMarkSize(encoding);
  ResetLine();
}

// Clears the per-line state; runs at construction and after every line.
void IniValueFinder::ResetLine() {
  lineHasText_ = bracketLine_ = sawBracket_ = headerNameMatches_ = keyNameDone_ = false;
  keyName_.Reset(key_.size());
  headerName_.Reset(section_.size());
}

bool IniValueFinder::Feed(std::string_view bytes) {
  for (const char byte : bytes) {
    // Once an edit is decided, the rest is not read, and the false return tells the caller that
    // more input is not needed.
    if (decided_) return false;
    // offset_ counts every byte, the mark included, so every position in IniEdit indexes the
    // original bytes.
    const std::uint64_t at = offset_++;
    if (skip_ > 0) {
      --skip_;
      continue;
    }
    if (haveLead_) {
      haveLead_ = false;
      const char pair[2] = {lead_, byte};
      // A double-byte character is reported at its lead byte's offset.
      Take(std::string_view(pair, 2), at - 1);
    } else if (rules_.leadByte[static_cast<unsigned char>(byte)]) {
      haveLead_ = true;
      lead_ = byte;
    } else {
      Take(std::string_view(&byte, 1), at);
    }
  }
  return !decided_;
}

void IniValueFinder::Take(std::string_view character, std::uint64_t at) {
  const bool firstBreakIsThisCr = firstBreakIsThisCr_;
  firstBreakIsThisCr_ = false;
  if (afterCr_) {
    afterCr_ = false;
    if (character == "\n") {
      // CR LF: one line ending.
      if (firstBreakIsThisCr) firstLineBreak_ = "\r\n";
      // An insertion point just after this CR moves past the LF, so inserted text never separates
      // CR from LF.
      if (lastLineEndsInCr_ && insertAt_ == at) ++insertAt_;
      lastLineEndsInCr_ = false;
      lineStart_ = at + 1;
      return;
    }
  }
  // The LF of a CR LF returns above, and its CR has already set this to true.
  lastCharIsBreak_ = IsLineBreak(character);
  if (lastCharIsBreak_) {
    EndLine(at, character);
    lineStart_ = at + 1;
    // The CR ends the line at once; afterCr_ lets a following LF join the same break.
    afterCr_ = character == "\r";
    return;
  }

  const bool blank = IsBlank(character);
  const bool first = !blank && !lineHasText_;
  if (first) {
    lineHasText_ = true;
    // A line can be a header only when its first character that is not blank is '['.
    bracketLine_ = character == "[";
  }
  // The key name is everything before the line's first '='; on a line without '=', the whole line
  // is the name.
  if (!keyNameDone_) {
    if (character == "=") {
      keyNameDone_ = true;
    } else {
      keyName_.Add(character, blank);
    }
  }
  // Every character after the '[' feeds the header name, each ']' too, after its check. So in
  // "[a]b]" the last check compares "a]b".
  if (bracketLine_ && !first) {
    if (character == "]") {
      // The name is what lies before the line's last ']', which may be this one.
      sawBracket_ = true;
      headerNameMatches_ = headerName_.Equals(section_, rules_);
    }
    headerName_.Add(character, blank);
  }
}

void IniValueFinder::EndLine(std::uint64_t breakAt, std::string_view lineBreak) {
  if (firstLineBreak_.empty()) {
    firstLineBreak_ = lineBreak;
    firstBreakIsThisCr_ = lineBreak == "\r";  // an LF may follow
  }
  if (lineHasText_) {
    // A '[' line without any ']' is taken as an ordinary line.
    if (bracketLine_ && sawBracket_) {
      if (inSection_) {
        // The section ended without the key: it goes after the section's last line.
        Decide({insertAt_, 0, keyLine_ + NewLine()});
      } else if (headerNameMatches_ && !sectionSeen_) {
        inSection_ = sectionSeen_ = true;
        MarkLastLine(breakAt, lineBreak);
      }
    } else if (inSection_) {
      if (keyName_.Equals(key_, rules_)) {
        // Replaces the line from its start up to its break, leading blanks included, and keeps the
        // break: " k = 1" becomes "k=2".
        Decide({lineStart_, breakAt - lineStart_, keyLine_});
      } else {
        // Only lines with text move the insertion point, so blank lines at the section's end stay
        // after the inserted key.
        MarkLastLine(breakAt, lineBreak);
      }
    }
  }
  ResetLine();
}

void IniValueFinder::MarkLastLine(std::uint64_t breakAt, std::string_view lineBreak) {
  // With the empty break of an unterminated last line, insertAt_ is the end of input and
  // insertAfterBreak_ is false.
  insertAt_ = breakAt + lineBreak.size();
  insertAfterBreak_ = !lineBreak.empty();
  lastLineEndsInCr_ = lineBreak == "\r";
}

void IniValueFinder::Decide(IniEdit edit) {
  decided_ = true;
  edit_ = std::move(edit);
}

std::string IniValueFinder::NewLine() const {
  // New lines copy the file's first line break; a file without one gets CR LF.
  return firstLineBreak_.empty() ? "\r\n" : firstLineBreak_;
}

IniEdit IniValueFinder::Finish() {
  if (decided_) return edit_;
  // Half a character at the end reads as a character of its own.
  const bool endsInLead = haveLead_;
  if (haveLead_) {
    haveLead_ = false;
    Take(std::string_view(&lead_, 1), offset_ - 1);
  }
  // A CR at the very end has no LF left to wait for.
  afterCr_ = false;
  // An unterminated last line is finished here, as if a break of no bytes stood at the end.
  if (lineStart_ < offset_) EndLine(offset_, "");
  if (decided_) return edit_;

  // What goes at the very end must start on a line of its own. Half a
  // character there takes the next byte: an LF given to it keeps the rest whole.
  const bool openLine = offset_ > markSize_ && !lastCharIsBreak_;
  const std::string lineBreak = NewLine();
  // For example, "[s]\r\nx=1" with no final break, setting k to 2: the line "x=1" is marked with
  // an empty break, so the edit inserts "\r\nk=2\r\n" at offset 8.
  const std::string separator = openLine ? (endsInLead ? "\n" : "") + lineBreak : "";
  if (sectionSeen_) {
    // The section's last line already ends in a break, so the key line just follows it.
    if (insertAfterBreak_) return {insertAt_, 0, keyLine_ + lineBreak};
    return {insertAt_, 0, separator + keyLine_ + lineBreak};
  }
  // No matching section was found, so a new section is appended at the very end.
  return {offset_, 0, separator + "[" + section_ + "]" + lineBreak + keyLine_ + lineBreak};
}

std::string WithIniValue(std::string_view bytes, IniEncoding encoding, const IniTextRules& rules,
                         std::string_view section, std::string_view key, std::string_view value) {
  IniValueFinder finder(encoding, rules, section, key, value);
  finder.Feed(bytes);
  // Feeds all the bytes at once, so Finish sees the whole file.
  return Edited(bytes, finder.Finish());
}

std::string Edited(std::string_view bytes, const IniEdit& edit) {
  // Keeps the bytes before at, puts inserted where the removed bytes were, then keeps the rest.
  std::string result(bytes.substr(0, edit.at));
  result += edit.inserted;
  result.append(bytes.substr(edit.at + edit.removed));
  return result;
}

}  // namespace vornik
