// The resources of the exe under test, read back from the file: the 64-bit
// build in the 64-bit suite, the 32-bit product in the 32-bit one. It is only
// loaded as data.
#include <doctest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver.h"
#include "expected_values.h"

using namespace test;

namespace {

// Reads the PE machine field: the DWORD at 0x3C of the DOS header gives the offset of the "PE\0\0"
// signature, and the machine WORD follows those four bytes. A file under 0x40 bytes, or one too
// short to hold the field, gives 0, which matches no expected machine.
WORD MachineOf(const std::string& path) {
  const std::string file = ReadFileBytes(path);
  if (file.size() < 0x40) return 0;
  DWORD peOffset;
  std::memcpy(&peOffset, file.data() + 0x3C, sizeof peOffset);
  if (file.size() < peOffset + 6) return 0;
  WORD machine;
  std::memcpy(&machine, file.data() + peOffset + 4, sizeof machine);
  return machine;
}

// One exe to check: a label for failure output, its path, the machine word MachineOf must return,
// and the processorArchitecture value its manifest must name.
struct Build {
  const char* name;
  std::string path;
  WORD machine;
  const char* architecture;  // in the manifest
};

// The exe this suite drives: the 64-bit build in the 64-bit suite, the
// 32-bit product in the 32-bit one.
std::vector<Build> Builds() {
  // The pointer size of the test binary picks the single entry, so each suite checks only the
  // build of its own width.
  if (sizeof(void*) == 8) return {{"64-bit build", BuiltVornikPath(), IMAGE_FILE_MACHINE_AMD64, "amd64"}};
  return {{"32-bit product", BuiltVornikPath(), IMAGE_FILE_MACHINE_I386, "x86"}};
}

// Maps the file for resource reading only, so none of its code runs and a build for the other
// architecture still loads.
vornik::UniqueModule LoadAsData(const std::string& path) {
  return vornik::UniqueModule(LoadLibraryExA(
      path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

// A resource name as text: "#3" for a number.
std::string NameText(LPCSTR name) {
  // IS_INTRESOURCE is true when the pointer is really a small integer ID, so MAKEINTRESOURCE(3)
  // becomes "#3". Otherwise it is a real string name such as "DEFAULT_ICON".
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
  return name;
}

// Collects every name of the given type in the order EnumResourceNamesA reports them. The vector's
// address travels through the LONG_PTR param, because the capture-less lambda must convert to a
// plain callback.
std::vector<std::string> NamesOf(HMODULE module, LPCSTR type) {
  std::vector<std::string> names;
  EnumResourceNamesA(
      module, type,
      [](HMODULE, LPCSTR, LPSTR name, LONG_PTR param) CALLBACK -> BOOL {
        // Returning TRUE keeps the enumeration going to the last name.
        reinterpret_cast<std::vector<std::string>*>(param)->push_back(NameText(name));
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&names));
  return names;
}

// Same pattern as NamesOf, one level down: every language under which this type and name exist.
std::vector<WORD> LanguagesOf(HMODULE module, LPCSTR type, LPCSTR name) {
  std::vector<WORD> languages;
  EnumResourceLanguagesA(
      module, type, name,
      [](HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR param) CALLBACK -> BOOL {
        reinterpret_cast<std::vector<WORD>*>(param)->push_back(language);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&languages));
  return languages;
}

// Copies the resource bytes out, so the caller holds no pointer into the mapped module. It returns
// an empty string when the exact language is not found or cannot be locked, and the size checks
// that follow then fail.
std::string ResourceBytes(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  HRSRC found = FindResourceExA(module, type, name, language);
  if (!found) return {};
  const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
  return data ? std::string(data, SizeofResource(module, found)) : std::string();
}

constexpr WORD kNeutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
constexpr WORD kChineseSimplified = 0x0804;

// One node of a version resource: key, value bytes, children.
struct VersionNode {
  std::wstring key;
  std::string value;
  std::vector<VersionNode> children;
};

// Rounds up to a multiple of 4, as version-resource fields are DWORD-aligned: Align4(5) is 8,
// Align4(8) stays 8.
size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

// Parses the node at `offset`; false when it does not fit in `data`.
bool ParseVersionNode(const std::string& data, size_t offset, VersionNode& node) {
  // The header is three WORDs: the total length of the node with its children, the value length,
  // and the type. A node shorter than those 6 bytes, or one running past the data, is rejected.
  if (offset + 6 > data.size()) return false;
  WORD header[3];
  std::memcpy(header, data.data() + offset, sizeof header);
  const size_t length = header[0], valueLength = header[1], type = header[2];
  if (length < 6 || offset + length > data.size()) return false;
  const size_t end = offset + length;
  size_t at = offset + 6;
  // The key is a NUL-terminated UTF-16 string read two bytes at a time. Reaching the node's end
  // before the NUL means the node is malformed.
  for (;;) {
    if (at + 2 > end) return false;
    wchar_t c;
    std::memcpy(&c, data.data() + at, 2);
    at += 2;
    if (c == 0) break;
    node.key += c;
  }
  at = Align4(at);
  // Type 1 marks a text value whose length counts WCHARs, so "1.0" with its NUL gives 4 units and
  // takes 8 bytes. Other types count bytes.
  const size_t valueBytes = type == 1 ? valueLength * 2 : valueLength;
  if (at + valueBytes > end) return false;
  node.value = data.substr(at, valueBytes);
  at = Align4(at + valueBytes);
  // The children fill the rest of the node, each padded to 4 bytes. Each child's own length WORD,
  // read again after the recursive parse, moves the cursor past it.
  while (at < end) {
    VersionNode child;
    if (!ParseVersionNode(data, at, child)) return false;
    WORD childLength;
    std::memcpy(&childLength, data.data() + at, 2);
    node.children.push_back(child);
    at = Align4(at + childLength);
  }
  return true;
}

std::vector<std::wstring> KeysOf(const VersionNode& node) {
  std::vector<std::wstring> keys;
  for (const VersionNode& child : node.children) keys.push_back(child.key);
  return keys;
}

// Queries through the ANSI API, so the text comes back converted from the 080404B0 table. A
// missing key maps to the "<absent>" marker the test compares against.
std::string VersionString(const std::vector<char>& info, const std::string& key) {
  void* value = nullptr;
  UINT length = 0;
  const std::string query = "\\StringFileInfo\\080404B0\\" + key;
  if (!VerQueryValueA(info.data(), query.c_str(), &value, &length) || value == nullptr) {
    return "<absent>";
  }
  return static_cast<const char*>(value);
}

}  // namespace

TEST_CASE("the exe under test is the machine it claims to be") {
  for (const Build& build : Builds()) {
    CAPTURE(build.name);
    // Printed only when a check fails, since a missing product exe is the usual reason MachineOf
    // returns 0.
    INFO("missing? build the product preset first: scripts/build.sh product");
    CHECK(MachineOf(build.path) == build.machine);
  }
}

TEST_CASE("the icon group DEFAULT_ICON and its three 16-colour images 3, 4, 5") {
  for (const Build& build : Builds()) {
    CAPTURE(build.name);
    vornik::UniqueModule module = LoadAsData(build.path);
    REQUIRE(module);

    // The only group, so the shell shows it as the file's icon.
    CHECK(NamesOf(module.get(), RT_GROUP_ICON) == std::vector<std::string>{"DEFAULT_ICON"});
    CHECK(LanguagesOf(module.get(), RT_GROUP_ICON, "DEFAULT_ICON") == std::vector<WORD>{kNeutral});
    const std::string group = ResourceBytes(module.get(), RT_GROUP_ICON, "DEFAULT_ICON", kNeutral);
    // A group icon directory is a 6-byte header followed by one 14-byte entry per image: 6 + 3 *
    // 14 = 48.
    REQUIRE(group.size() == 6 + 3 * 14);
    WORD directory[3];
    std::memcpy(directory, group.data(), sizeof directory);
    // Header WORDs: reserved 0, resource type 1 for icons, and 3 images.
    CHECK(directory[0] == 0);
    CHECK(directory[1] == 1);
    CHECK(directory[2] == 3);

    CHECK(NamesOf(module.get(), RT_ICON) == std::vector<std::string>{"#3", "#4", "#5"});
    struct Image {
      BYTE size;
      DWORD bytes;
      WORD id;
    };
    // The sizes follow from 4-bit DIBs: a 40-byte header, a 64-byte palette, the colour rows and a
    // 1-bit mask padded to 32-bit rows. For 16 px that is 40 + 64 + 16*8 + 16*4 = 296; 32 px gives
    // 744 and 48 px gives 1640.
    const Image images[] = {{16, 296, 3}, {32, 744, 4}, {48, 1640, 5}};
    for (int i = 0; i < 3; ++i) {
      CAPTURE(i);
      // Entry layout: width, height, colour count, reserved, then WORD planes, WORD bit count,
      // DWORD byte size and WORD resource ID at offsets 4, 6, 8 and 12.
      const char* entry = group.data() + 6 + 14 * i;
      const auto byteAt = [&](int n) { return static_cast<BYTE>(entry[n]); };
      WORD planes, bitCount, id;
      DWORD bytes;
      std::memcpy(&planes, entry + 4, 2);
      std::memcpy(&bitCount, entry + 6, 2);
      std::memcpy(&bytes, entry + 8, 4);
      std::memcpy(&id, entry + 12, 2);
      CHECK(byteAt(0) == images[i].size);
      CHECK(byteAt(1) == images[i].size);
      CHECK(byteAt(2) == 16);
      CHECK(byteAt(3) == 0);
      CHECK(planes == 1);
      CHECK(bitCount == 4);
      CHECK(bytes == images[i].bytes);
      CHECK(id == images[i].id);

      LPCSTR name = MAKEINTRESOURCEA(images[i].id);
      CHECK(LanguagesOf(module.get(), RT_ICON, name) == std::vector<WORD>{kNeutral});
      const std::string image = ResourceBytes(module.get(), RT_ICON, name, kNeutral);
      REQUIRE(image.size() == images[i].bytes);
      BITMAPINFOHEADER header;
      std::memcpy(&header, image.data(), sizeof header);
      CHECK(header.biWidth == images[i].size);
      // An icon DIB stores the colour image and the mask one above the other, so its height is
      // twice the width.
      CHECK(header.biHeight == 2 * images[i].size);
      CHECK(header.biBitCount == 4);
    }
  }
}

TEST_CASE("the version resource: fixed part, one Chinese string table in order, translation") {
  for (const Build& build : Builds()) {
    CAPTURE(build.name);
    const DWORD size = GetFileVersionInfoSizeA(build.path.c_str(), nullptr);
    REQUIRE(size > 0);
    std::vector<char> info(size);
    REQUIRE(GetFileVersionInfoA(build.path.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    REQUIRE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    REQUIRE(length == sizeof(VS_FIXEDFILEINFO));
    // This is the signature that every VS_FIXEDFILEINFO carries.
    CHECK(fixed->dwSignature == 0xFEEF04BD);
    const auto& numbers = expected::kVersionNumbers;
    // Packs four numbers into two DWORDs, high word first: {1, 2, 3, 4} gives MS 0x00010002 and LS
    // 0x00030004.
    const DWORD versionMS = DWORD{numbers[0]} << 16 | numbers[1];
    const DWORD versionLS = DWORD{numbers[2]} << 16 | numbers[3];
    CHECK(fixed->dwFileVersionMS == versionMS);
    CHECK(fixed->dwFileVersionLS == versionLS);
    CHECK(fixed->dwProductVersionMS == versionMS);
    CHECK(fixed->dwProductVersionLS == versionLS);
    CHECK(fixed->dwFileFlagsMask == 0);
    CHECK(fixed->dwFileFlags == 0);
    CHECK(fixed->dwFileOS == VOS__WINDOWS32);
    CHECK(fixed->dwFileType == VFT_APP);
    CHECK(fixed->dwFileSubtype == 0);
    CHECK(fixed->dwFileDateMS == 0);
    CHECK(fixed->dwFileDateLS == 0);

    WORD* translation = nullptr;
    REQUIRE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                           reinterpret_cast<void**>(&translation), &length));
    // A single language and code-page pair, as two WORDs.
    REQUIRE(length == 4);
    CHECK(translation[0] == 0x0804);
    CHECK(translation[1] == 0x04B0);

    // As the help box reads them: ANSI, code page 936.
    CHECK(VersionString(info, "FileVersion") == expected::kVersionText);
    CHECK(VersionString(info, "ProductVersion") == expected::kVersionText);
    CHECK(VersionString(info, "ProductName") == "Vornik");
    CHECK(VersionString(info, "CompanyName") == "Vornik contributors");
    CHECK(VersionString(info, "LegalCopyright") == "版权所有 (C) Vornik contributors");
    CHECK(VersionString(info, "FileDescription") ==
          "强制停止当前窗口程序，专治懒到连任务管理器都懒得打开的人：热键 control "
          "windows+delete 强制停止，control Windows+ESC 退出程序。");
    // These keys must not appear in the string table at all; an empty value would not count as
    // absent.
    for (const char* absent : {"InternalName", "OriginalFilename", "LegalTrademarks"}) {
      CAPTURE(absent);
      CHECK(VersionString(info, absent) == "<absent>");
    }

    // The order of the keys, from the raw resource: number 1, Chinese only.
    vornik::UniqueModule module = LoadAsData(build.path);
    REQUIRE(module);
    CHECK(NamesOf(module.get(), RT_VERSION) == std::vector<std::string>{"#1"});
    CHECK(LanguagesOf(module.get(), RT_VERSION, MAKEINTRESOURCEA(1)) ==
          std::vector<WORD>{kChineseSimplified});
    const std::string raw =
        ResourceBytes(module.get(), RT_VERSION, MAKEINTRESOURCEA(1), kChineseSimplified);
    VersionNode root;
    // VerQueryValue ignores key order, so the raw resource is parsed to check the order in which
    // the keys are stored.
    REQUIRE(ParseVersionNode(raw, 0, root));
    CHECK(root.key == L"VS_VERSION_INFO");
    CHECK(KeysOf(root) == std::vector<std::wstring>{L"StringFileInfo", L"VarFileInfo"});
    REQUIRE(root.children.size() == 2);
    const VersionNode& strings = root.children[0];
    // The string table must exist before its first child is indexed on the next line, so REQUIRE
    // is used here.
    REQUIRE(KeysOf(strings) == std::vector<std::wstring>{L"080404B0"});
    CHECK(KeysOf(strings.children[0]) ==
          std::vector<std::wstring>{L"FileVersion", L"FileDescription", L"ProductName",
                                    L"ProductVersion", L"CompanyName", L"LegalCopyright"});
    CHECK(KeysOf(root.children[1]) == std::vector<std::wstring>{L"Translation"});
  }
}

TEST_CASE("the manifest asks for common controls 6 for the build's architecture") {
  for (const Build& build : Builds()) {
    CAPTURE(build.name);
    vornik::UniqueModule module = LoadAsData(build.path);
    REQUIRE(module);
    CHECK(NamesOf(module.get(), RT_MANIFEST) == std::vector<std::string>{"#1"});
    CHECK(LanguagesOf(module.get(), RT_MANIFEST, MAKEINTRESOURCEA(1)) ==
          std::vector<WORD>{kNeutral});
    const std::string manifest =
        ResourceBytes(module.get(), RT_MANIFEST, MAKEINTRESOURCEA(1), kNeutral);
    CAPTURE(manifest);
    const std::string arch = std::string("processorArchitecture=\"") + build.architecture + "\"";
    const auto has = [&](const std::string& text) {
      return manifest.find(text) != std::string::npos;
    };
    CHECK(has("manifestVersion=\"1.0\""));
    // Its own identity, then the one dependency.
    const size_t own = manifest.find("<assemblyIdentity");
    const size_t dependency = manifest.find("<dependentAssembly>");
    REQUIRE(own != std::string::npos);
    REQUIRE(dependency != std::string::npos);
    CHECK(own < dependency);
    // Own identity is the text from its tag up to the first "/>" after it, so the attribute checks
    // cannot match the dependency's identity.
    const std::string ownIdentity = manifest.substr(own, manifest.find("/>", own) - own);
    CHECK(ownIdentity.find("type=\"win32\"") != std::string::npos);
    CHECK(ownIdentity.find(arch) != std::string::npos);
    // Everything from the dependent assembly onward, where the Common-Controls identity must carry
    // each listed attribute.
    const std::string dependent = manifest.substr(dependency);
    for (const std::string& attribute :
         {std::string("type=\"win32\""), std::string("name=\"Microsoft.Windows.Common-Controls\""),
          std::string("version=\"6.0.0.0\""), arch,
          std::string("publicKeyToken=\"6595b64144ccf1df\""), std::string("language=\"*\"")}) {
      CAPTURE(attribute);
      CHECK(dependent.find(attribute) != std::string::npos);
    }
    // The first and last occurrence are equal only when the tag occurs at most once.
    CHECK(manifest.find("<dependency>") == manifest.rfind("<dependency>"));
  }
}
