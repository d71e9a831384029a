/*
 * Picks one image from the bytes of an icon or cursor file and reads its byte size, its offset and
 * its bitmap header's width, height and bit count. It returns nothing when the header, the
 * directory or the chosen image does not fit the buffer. The entry is chosen by the width the
 * caller prefers.
 */
#include "tray/ico_file.h"

#include "common/little_endian.h"

namespace vornik {

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER

}  // namespace

std::optional<IcoImage> ChooseIcoImage(const unsigned char* bytes, std::size_t size,
                                       int preferredWidth) {
  if (bytes == nullptr || size < kHeaderSize) return std::nullopt;
  const std::uint16_t reserved = ReadLittle16(bytes);
  const std::uint16_t type = ReadLittle16(bytes + 2);
  const std::uint16_t count = ReadLittle16(bytes + 4);
  if (reserved != 0 || (type != 1 && type != 2) || count == 0) return std::nullopt;
  // The directory, count entries of 16 bytes each, must fit after the 6-byte header; size >= 6 was
  // checked above, so the subtraction cannot wrap.
  if (size - kHeaderSize < count * kEntrySize) return std::nullopt;

  const unsigned char* chosen = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    chosen = bytes + kHeaderSize + i * kEntrySize;
    const unsigned char width = chosen[0];
    const unsigned char colourCount = chosen[2];
    // The first entry with at least 16 colours and the preferred width wins; when none does, the
    // last entry stays chosen. With width 16, the entries (32 wide, 0 colours) and (16 wide, 16
    // colours) choose the second.
    if (colourCount >= 16 && width == preferredWidth) break;
  }

  IcoImage image;
  image.size = ReadLittle32(chosen + 8);
  image.offset = ReadLittle32(chosen + 12);
  // Both checks without overflow: offset + size may exceed size_t on 32 bits.
  if (image.offset > size || image.size > size - image.offset) return std::nullopt;
  // A picture without its header cannot be an icon image.
  if (image.size < kInfoHeaderSize) return std::nullopt;

  const unsigned char* header = bytes + image.offset;
  image.width = static_cast<std::int32_t>(ReadLittle32(header + 4));
  // An icon's bitmap header counts the colour image and its mask stacked, so its height is twice
  // the picture's.
  image.height = static_cast<std::int32_t>(ReadLittle32(header + 8)) / 2;
  image.bitCount = ReadLittle16(header + 14);
  return image;
}

}  // namespace vornik
