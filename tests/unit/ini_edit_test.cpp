// Setting one value in an INI file's bytes: only that key's line may change,
// and the platform's reader (its model here) must then read the new value.
#include <doctest.h>

#include <string>

#include "ini_reader_model.h"
#include "tray/ini_edit.h"

using namespace vornik;

namespace {

// The editor and the reader model share these rules, so both agree on which bytes are lead bytes.
const IniTextRules kGbk = model::GbkRules();
constexpr char kSection[] = "enforce stop";
constexpr char kShow[] = "\xB5\xAF\xBF\xF2";             // 弹框 in GBK
constexpr char kShowUtf8[] = "\xE5\xBC\xB9\xE6\xA1\x86";  // 弹框 in UTF-8

// Bytes with NULs in them.
template <std::size_t N>
std::string B(const char (&bytes)[N]) {
  // N - 1 drops the literal's terminating NUL. Building with an explicit length keeps embedded
  // NULs, where a char-pointer constructor would stop at the first one; B("\0x") is 2 bytes.
  return std::string(bytes, N - 1);
}

// Every case sets the key to "1" in the "enforce stop" section of an ANSI file. Only the key name
// varies.
std::string Set(const std::string& bytes, const char* key = "k") {
  return WithIniValue(bytes, IniEncoding::Ansi, kGbk, kSection, key, "1");
}

}  // namespace

TEST_CASE("a key's line is replaced, added to its section, or its section appended") {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"no file yet", "", "[enforce stop]\r\nk=1\r\n"},
      {"the key's line is rewritten, its ending kept",
       "; note\r\n[enforce stop]\r\nk=0\nother=x\r\n", "; note\r\n[enforce stop]\r\nk=1\nother=x\r\n"},
      {"names match as the reader matches them", "[ Enforce STOP ]\r\n  K \t= old value\r\n",
       "[ Enforce STOP ]\r\nk=1\r\n"},
      {"only the first of a duplicated key", "[enforce stop]\r\nk=0\r\nk=0\r\n",
       "[enforce stop]\r\nk=1\r\nk=0\r\n"},
      {"a key of another section is not ours", "[other]\r\nk=0\r\n",
       "[other]\r\nk=0\r\n[enforce stop]\r\nk=1\r\n"},
      {"a missing key goes after the section's last line, before blank lines",
       "[enforce stop]\r\na=b\r\n\r\n[other]\r\nk=0\r\n",
       "[enforce stop]\r\na=b\r\nk=1\r\n\r\n[other]\r\nk=0\r\n"},
      {"the last line without its ending", "[enforce stop]\r\na=b",
       "[enforce stop]\r\na=b\r\nk=1\r\n"},
      {"a key only in a later section of that name is added to the first",
       "[enforce stop]\r\na=b\r\n[x]\r\n[enforce stop]\r\nk=0\r\n",
       "[enforce stop]\r\na=b\r\nk=1\r\n[x]\r\n[enforce stop]\r\nk=0\r\n"},
      {"a line that only mentions the key", "[enforce stop]\r\n;k=0\r\nkk=0\r\n",
       "[enforce stop]\r\n;k=0\r\nkk=0\r\nk=1\r\n"},
      {"bytes that are no text survive", B("\0\x81\xFF=\x80junk"),
       B("\0\x81\xFF=\x80junk") + "\r\n[enforce stop]\r\nk=1\r\n"},
      {"NULs inside the section", B("[enforce stop]\r\nk=\0zero\r\nz=\0\r\n"),
       B("[enforce stop]\r\nk=1\r\nz=\0\r\n")},
      // Shapes a hand edit or another editor leaves.
      {"CR-only line endings", "[enforce stop]\rk=0\rz=1\r", "[enforce stop]\rk=1\rz=1\r"},
      {"CR-only, the key missing: new lines end with CR", "[enforce stop]\rz=1\r[x]\r",
       "[enforce stop]\rz=1\rk=1\r[x]\r"},
      {"new lines end as the file's first line does", "[enforce stop]\rz=1\r\n",
       "[enforce stop]\rz=1\r\nk=1\r"},
      {"LF only", "[enforce stop]\nz=1\n", "[enforce stop]\nz=1\nk=1\n"},
      {"no final line ending", "[enforce stop]\nk=0", "[enforce stop]\nk=1"},
      {"a header without its ']' opens no section", "[enforce stop\r\nk=0\r\n",
       "[enforce stop\r\nk=0\r\n[enforce stop]\r\nk=1\r\n"},
      {"... and its lines belong to the section before",
       "[enforce stop]\r\na=b\r\n[x\r\nk=0\r\n", "[enforce stop]\r\na=b\r\n[x\r\nk=1\r\n"},
      {"a header is named up to its last ']'", "[enforce stop]]\r\nk=0\r\n",
       "[enforce stop]]\r\nk=0\r\n[enforce stop]\r\nk=1\r\n"},
      {"text after the ']' is no part of the name", "[enforce stop] ; x\r\nk=0\r\n",
       "[enforce stop] ; x\r\nk=1\r\n"},
      {"spaces around '='", "[enforce stop]\r\n  k  =  0  \r\n", "[enforce stop]\r\nk=1\r\n"},
      {"a key line without '=' is the key, with no value", "[enforce stop]\r\n k \r\nk=0\r\n",
       "[enforce stop]\r\nk=1\r\nk=0\r\n"},
      {"^Z, VT and FF are blanks", "[\x1A" "enforce stop\v]\f\r\n\x1Ak\v=0\r\n",
       "[\x1A" "enforce stop\v]\f\r\nk=1\r\n"},
      {"a name ends at a NUL", B("[enforce stop\0x]\r\nk\0y=0\r\n"),
       B("[enforce stop\0x]\r\nk=1\r\n")},
      {"blanks before a NUL are part of the name", B("[enforce stop]\r\nk \0=0\r\n"),
       B("[enforce stop]\r\nk \0=0\r\nk=1\r\n")},
      // A lead byte takes the byte after it: these are no line breaks, no '=', no ']'.
      {"a lead byte takes the LF after it", "[enforce stop]\r\nz=\x81\nk=0\r\n",
       "[enforce stop]\r\nz=\x81\nk=0\r\nk=1\r\n"},
      {"a lead byte takes the ']' after it", "[enforce stop\x81]\r\nk=0\r\n",
       "[enforce stop\x81]\r\nk=0\r\n[enforce stop]\r\nk=1\r\n"},
      {"half a character at the end takes the next byte", "[enforce stop]\nz=\x81",
       "[enforce stop]\nz=\x81\n\nk=1\n"},
  };
  // Each case is checked twice: for the exact bytes, and by the reader model reading "1" back. The
  // default "-" would show a key the reader cannot find.
  for (const Case& c : cases) {
    CAPTURE(std::string(c.name));
    const std::string after = Set(c.before);
    CHECK(after == c.after);
    CHECK(model::Profile(after, IniEncoding::Ansi, kGbk).Read(kSection, "k", "-") == "1");
  }
}

TEST_CASE("the program's own key in GBK, and in a UTF-8 file") {
  CHECK(Set(std::string("[enforce stop]\r\n") + kShow + "=0\r\n", kShow) ==
        std::string("[enforce stop]\r\n") + kShow + "=1\r\n");
  // The mark is kept, and so is every byte outside the key's line.
  const std::string utf8 = std::string("\xEF\xBB\xBF[other]\r\nleft = 10\r\n\r\n[enforce stop]\r\n") +
                           kShowUtf8 + "=0\r\n\r\n";
  // In a UTF-8 file the key is given in UTF-8, while the GBK rules still go in. The last check in
  // this test shows that lead bytes are not applied there.
  const std::string after =
      WithIniValue(utf8, IniEncoding::Utf8, kGbk, kSection, kShowUtf8, "1");
  CHECK(after == std::string("\xEF\xBB\xBF[other]\r\nleft = 10\r\n\r\n[enforce stop]\r\n") +
                     kShowUtf8 + "=1\r\n\r\n");
  // A file that is only the mark.
  CHECK(WithIniValue("\xEF\xBB\xBF", IniEncoding::Utf8, kGbk, kSection, "k", "1") ==
        "\xEF\xBB\xBF[enforce stop]\r\nk=1\r\n");
  // Read as ANSI text, as a reader that does not know the mark reads it: the
  // mark glued to the first line makes it no header.
  CHECK(WithIniValue("\xEF\xBB\xBF[enforce stop]\r\nk=0\r\n", IniEncoding::Ansi, kGbk, kSection,
                     "k", "1") == "\xEF\xBB\xBF[enforce stop]\r\nk=0\r\n[enforce stop]\r\nk=1\r\n");
  // A UTF-8 file has no lead bytes: E5 before an LF leaves the LF a line break.
  CHECK(WithIniValue("\xEF\xBB\xBF[enforce stop]\nz=\xE5\nk=0\n", IniEncoding::Utf8, kGbk,
                     kSection, "k", "1") == "\xEF\xBB\xBF[enforce stop]\nz=\xE5\nk=1\n");
}

TEST_CASE("fed in pieces of any size, the edit is the same; it stops once known") {
  const std::string file =
      "; x\r\n[a]\rk=0\n[enforce stop]\r\nz=\x81\r\nq=\xB5\xAF\r\n\r\nk = 0\r\n[b]\r\nk=2\r\n";
  // Fed in one piece, this is the reference that every piece size must match.
  const IniEdit whole = [&] {
    IniValueFinder finder(IniEncoding::Ansi, kGbk, kSection, "k", "1");
    finder.Feed(file);
    return finder.Finish();
  }();
  // Every size from 1 byte to the whole file is tried, so each split point falls inside a line
  // ending, a header and a lead byte pair at least once.
  for (std::size_t piece = 1; piece <= file.size(); ++piece) {
    CAPTURE(piece);
    IniValueFinder finder(IniEncoding::Ansi, kGbk, kSection, "k", "1");
    bool more = true;
    // Feeding stops as soon as Feed returns false. The later pieces are never given, which proves
    // the edit does not depend on them.
    for (std::size_t at = 0; at < file.size() && more; at += piece) {
      more = finder.Feed(std::string_view(file).substr(at, piece));
    }
    const IniEdit edit = finder.Finish();
    CHECK(edit.at == whole.at);
    CHECK(edit.removed == whole.removed);
    CHECK(edit.inserted == whole.inserted);
  }
  // Only the "k = 0" under "[enforce stop]" is rewritten. The k lines of [a] and [b] belong to
  // other sections and keep their bytes.
  CHECK(Edited(file, whole) ==
        "; x\r\n[a]\rk=0\n[enforce stop]\r\nz=\x81\r\nq=\xB5\xAF\r\n\r\nk=1\r\n[b]\r\nk=2\r\n");

  IniValueFinder finder(IniEncoding::Ansi, kGbk, kSection, "k", "1");
  // Feed returns true while the edit is still undecided. The header alone does not settle it,
  // because the key may follow.
  CHECK(finder.Feed("[enforce stop]\r\n"));
  CHECK_FALSE(finder.Feed("k=0\r\n[later]\r\n"));  // the key's line is found: no more is read
}

TEST_CASE("a large value is replaced whole, the lines after it kept") {
  // 1 << 20 is 1,048,576 bytes. The whole value goes, however long, and the next line is
  // untouched.
  const std::string big(1 << 20, '1');
  CHECK(Set("[enforce stop]\r\nk=" + big + "\r\nz=0\r\n") == "[enforce stop]\r\nk=1\r\nz=0\r\n");
  // A key name far longer than ours, and a million blanks before the '='.
  CHECK(Set("[enforce stop]\r\n" + big + "=0\r\nk" + std::string(1 << 20, ' ') + "=0\r\n") ==
        "[enforce stop]\r\n" + big + "=0\r\nk=1\r\n");
}

TEST_CASE("encodings by their marks") {
  // Both byte orders of the UTF-16 mark are taken as UTF-16.
  CHECK(EncodingOf("\xFF\xFE[") == IniEncoding::Utf16);
  CHECK(EncodingOf("\xFE\xFF") == IniEncoding::Utf16);
  CHECK(EncodingOf("\xEF\xBB\xBF[x]") == IniEncoding::Utf8);
  // Only the full three-byte UTF-8 mark counts. A cut-off mark, a lone FF or an empty file falls
  // back to ANSI.
  CHECK(EncodingOf("\xEF\xBB") == IniEncoding::Ansi);
  CHECK(EncodingOf("\xFF") == IniEncoding::Ansi);
  CHECK(EncodingOf("") == IniEncoding::Ansi);
  CHECK(EncodingOf("[enforce stop]") == IniEncoding::Ansi);
}
