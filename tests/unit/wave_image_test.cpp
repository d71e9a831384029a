/*
 * Builds RIFF/WAVE images byte by byte with little-endian writers and hands them to ParseWaveImage
 * to check which images it refuses, where it finds the samples and format, and that it never reads
 * outside the bytes given. ParsesWithin is the shared path: it copies exactly the requested length
 * to the heap, parses that copy, checks every returned view against the copy's bounds, and can map
 * the views back onto the caller's image. Further cases cover the device format record, the
 * trailing silence length, and the header layout of the three embedded clips.
 */
#include <doctest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "assets/clips.h"
#include "assets/wave_image.h"

using namespace vornik;

namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first, as RIFF stores numbers: 44100 (0xAC44) is written as 44 AC 00 00.
void Put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void Put16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

void PutId(Bytes& out, const char* id) { out.insert(out.end(), id, id + 4); }

// The top byte is widened to 32 bits before its shift so that a value of 0x80 or more is not
// shifted into the sign bit of an int.
std::uint32_t Get32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One chunk; `declared` overrides the size written in its header.
struct Chunk {
  const char* id;
  Bytes body;
  // A negative value means the header gets the body's real size; any other value is written as is,
  // so a chunk can claim bytes it does not hold.
  std::int64_t declared = -1;
};

// A 16-byte PCM record: format tag 1, channels, rate, byte rate, block align, bits. With the
// defaults the block align is 2 * 16 / 8 = 4 and the byte rate 44100 * 4 = 176400.
Bytes PcmRecord(std::uint16_t channels = 2, std::uint32_t rate = 44100, std::uint16_t bits = 16) {
  Bytes record;
  const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
  Put16(record, 1);
  Put16(record, channels);
  Put32(record, rate);
  Put32(record, rate * align);
  Put16(record, align);
  Put16(record, bits);
  return record;
}

Chunk Fmt() { return {"fmt ", PcmRecord()}; }
Chunk Data(std::size_t n = 8) { return {"data", Bytes(n, 0x5A)}; }

// A RIFF/WAVE image of the given chunks, each padded to an even length.
// `riffSize` overrides the size in the RIFF header.
Bytes Image(const std::vector<Chunk>& chunks, std::int64_t riffSize = -1) {
  Bytes body;
  PutId(body, "WAVE");
  for (const Chunk& c : chunks) {
    PutId(body, c.id);
    Put32(body, c.declared >= 0 ? static_cast<std::uint32_t>(c.declared)
                                : static_cast<std::uint32_t>(c.body.size()));
    body.insert(body.end(), c.body.begin(), c.body.end());
    // The pad byte follows the body but is not counted in the chunk's declared size, so Data(5)
    // declares 5 and takes 6 bytes.
    if (c.body.size() % 2) body.push_back(0);
  }
  Bytes image;
  PutId(image, "RIFF");
  // The default RIFF size counts from "WAVE" to the end, leaving out the 8-byte RIFF header.
  Put32(image, riffSize >= 0 ? static_cast<std::uint32_t>(riffSize)
                             : static_cast<std::uint32_t>(body.size()));
  image.insert(image.end(), body.begin(), body.end());
  return image;
}

// Parses a copy of exactly `length` bytes on the heap, so that the sanitizer
// sees any read past the end; checks that every view lies inside the copy.
bool ParsesWithin(const Bytes& image, std::size_t length, WaveImage* found = nullptr) {
  // With length 0, one byte is still allocated but nothing is copied, and the parser is told 0.
  auto* heap = new unsigned char[length ? length : 1];
  if (length) std::memcpy(heap, image.data(), length);
  auto parsed = ParseWaveImage(heap, length);
  if (parsed) {
    CHECK(parsed->samples >= heap);
    CHECK(parsed->samples + parsed->sampleBytes <= heap + length);
    CHECK(parsed->formatChunk >= heap);
    CHECK(parsed->formatChunk + parsed->formatChunkSize <= heap + length);
    if (found) {
      *found = *parsed;
      // Point the views at the caller's image instead of the freed copy.
      found->samples = image.data() + (parsed->samples - heap);
      found->formatChunk = image.data() + (parsed->formatChunk - heap);
    }
  }
  delete[] heap;
  return parsed.has_value();
}

bool Parses(const Bytes& image, WaveImage* found = nullptr) {
  return ParsesWithin(image, image.size(), found);
}

}  // namespace

TEST_CASE("images that are not usable clips are refused, without reading past their bytes") {
  Bytes notRiff = Image({Fmt(), Data()});
  std::memcpy(notRiff.data(), "RIFX", 4);
  Bytes notWave = Image({Fmt(), Data()});
  std::memcpy(notWave.data() + 8, "AVI ", 4);
  // 14 bytes is short of the 16 the PCM record needs.
  Bytes fmtTooShort = Image({{"fmt ", Bytes(14, 1)}, Data(40)});
  Bytes huge = Image({Fmt(), {"data", Bytes(8, 1), 0xFFFFFFFF}});
  // The header claims 9 bytes but only 8 follow, so the chunk ends one byte past the image.
  Bytes justUnder = Image({Fmt(), {"data", Bytes(8, 1), 9}});
  // Chunk sizes that wrap a 32-bit sum: 0xFFFFFFF8 + 8 is 0 modulo 2^32.
  Bytes wraps = Image({Fmt(), {"LIST", Bytes(4, 0), 0xFFFFFFF8}, Data()});

  struct Case {
    const char* name;
    Bytes image;
  };
  const Case cases[] = {
      {"empty", {}},
      {"35 bytes", [] {
         Bytes image = Image({Fmt(), Data()});
         image.resize(35);
         return image;
       }()},
      {"no RIFF", notRiff},
      {"no WAVE", notWave},
      {"no fmt chunk", Image({{"LIST", Bytes(20, 0)}, Data()})},
      {"no data chunk", Image({Fmt(), {"LIST", Bytes(20, 0)}})},
      {"empty data chunk", Image({Fmt(), Data(0)})},
      {"fmt chunk too short for its record", fmtTooShort},
      {"data size runs past the bytes", justUnder},
      {"data size 0xFFFFFFFF", huge},
      {"chunk size wrapping 32 bits", wraps},
      {"data only beyond the RIFF size", Image({Fmt(), Data(8)}, 4 + 24)},
      {"data running past the RIFF size", Image({Fmt(), Data(8)}, 4 + 24 + 8 + 7)},
  };
  for (const Case& c : cases) {
    CAPTURE(c.name);
    CHECK_FALSE(Parses(c.image));
  }
  // A null pointer is refused even when a length is given.
  CHECK_FALSE(ParseWaveImage(nullptr, 100).has_value());
}

TEST_CASE("fmt and data are found in any order, across other and odd-sized chunks") {
  struct Case {
    const char* name;
    Bytes image;
    std::size_t dataOffset;
  };
  // Offsets: 12 bytes of RIFF header and "WAVE", 24 for the fmt chunk, 8 for the data header gives
  // 44; data first gives 12 + 8 = 20; a 3-byte LIST plus its pad takes 12 more, giving 56.
  const Case cases[] = {
      {"fmt then data", Image({Fmt(), Data(6)}), 44},
      {"data before fmt", Image({Data(6), Fmt()}), 20},
      {"odd chunk and its pad byte first", Image({{"LIST", Bytes(3, 7)}, Fmt(), Data(6)}), 56},
      {"odd data size", Image({Fmt(), Data(5)}), 44},
      // The bytes given end before the RIFF size says; the chunks fit the bytes.
      {"RIFF size larger than the bytes", Image({Fmt(), Data(6)}, 0xFFFFFFFF), 44},
      {"trailing bytes after the RIFF size", [] {
         Bytes image = Image({Fmt(), Data(6)});
         image.insert(image.end(), 9, 0xEE);
         return image;
       }(),
       44},
      {"a second data chunk is ignored", Image({Fmt(), Data(6), Data(30)}), 44},
  };
  for (const Case& c : cases) {
    CAPTURE(c.name);
    WaveImage found;
    REQUIRE(Parses(c.image, &found));
    CHECK(found.samples - c.image.data() == static_cast<std::ptrdiff_t>(c.dataOffset));
    // The size comes from the data header just before the samples, so an odd chunk reports its odd
    // size, not its padded one.
    CHECK(found.sampleBytes == Get32(c.image.data() + c.dataOffset - 4));
    CHECK(found.format.channels == 2);
    CHECK(found.format.sampleRate == 44100);
    CHECK(found.format.blockAlign == 4);
    CHECK(found.format.bitsPerSample == 16);
  }
}

TEST_CASE("every truncation and corrupted size stays inside the bytes given") {
  const Bytes images[] = {
      Image({Fmt(), Data(9), {"LIST", Bytes(5, 1)}}),
      Image({{"JUNK", Bytes(3, 0)}, Data(9), Fmt()}),
  };
  for (const Bytes& image : images) {
    for (std::size_t length = 0; length <= image.size(); ++length) {
      CAPTURE(length);
      // The result is ignored: only the bounds checks inside ParsesWithin matter for every length
      // from 0 to the full image.
      ParsesWithin(image, length);
    }
    // Overwrite each 32-bit size field (RIFF and every chunk) with values
    // around the edges; a fixed generator keeps runs reproducible.
    std::uint32_t state = 12345;
    for (int round = 0; round < 4000; ++round) {
      Bytes corrupt = image;
      // A fixed linear congruential step, so every run corrupts the same offsets with the same
      // values.
      state = state * 1664525u + 1013904223u;
      // The offset can be any position with four bytes after it, not only a real size field.
      const std::size_t field = (state >> 8) % (corrupt.size() - 3);
      const std::uint32_t values[] = {0, 1, 15, 16, 17, 0x7FFFFFFF, 0xFFFFFFF7, 0xFFFFFFFF,
                                      state};
      // The top bits pick one of the nine values; the last is the generator's own state.
      const std::uint32_t value = values[(state >> 24) % 9];
      for (int i = 0; i < 4; ++i) corrupt[field + i] = static_cast<unsigned char>(value >> (8 * i));
      ParsesWithin(corrupt, corrupt.size());
    }
  }
}

TEST_CASE("the format record for the device always carries a truthful extra size") {
  WaveImage image;
  // The record is the 16-byte PCM part plus a 2-byte extra size that the chunk itself does not
  // hold.
  SUBCASE("a bare PCM chunk gets an extra size of 0") {
    Bytes chunk = PcmRecord();
    image.formatChunk = chunk.data();
    image.formatChunkSize = chunk.size();
    Bytes record = WaveFormatRecord(image);
    REQUIRE(record.size() == 18);
    CHECK(Bytes(record.begin(), record.begin() + 16) == chunk);
    CHECK(record[16] == 0);
    CHECK(record[17] == 0);
  }
  // The chunk is 16 + 2 + 2 bytes and claims 22 extra bytes; only 2 follow, so the record is 20
  // bytes and says 2.
  SUBCASE("an extra size larger than the chunk is cut to what the chunk holds") {
    Bytes chunk = PcmRecord();
    Put16(chunk, 22);
    Put16(chunk, 0xABCD);
    image.formatChunk = chunk.data();
    image.formatChunkSize = chunk.size();
    Bytes record = WaveFormatRecord(image);
    REQUIRE(record.size() == 20);
    CHECK(record[16] == 2);
    CHECK(record[17] == 0);
    CHECK(record[18] == 0xCD);
  }
  // The chunk's 6 surplus bytes lie beyond the extra size of 0, so the record stays at 18.
  SUBCASE("a chunk longer than its extra size is cut to the record") {
    Bytes chunk = PcmRecord();
    Put16(chunk, 0);
    chunk.insert(chunk.end(), 6, 0x11);
    image.formatChunk = chunk.data();
    image.formatChunkSize = chunk.size();
    CHECK(WaveFormatRecord(image).size() == 18);
  }
}

TEST_CASE("the silence after a clip is a tenth of a second of whole blocks, bounded") {
  struct Case {
    const char* what;
    std::uint32_t byteRate;
    std::uint16_t blockAlign;
    std::size_t bytes;
  };
  // A tenth of the byte rate, rounded down to whole blocks, at least one block and at most 65536
  // bytes in whole blocks. For example 11025 / 10 = 1102; 1003 / 10 = 100, already a multiple of
  // 4; 5 / 10 = 0, raised to one 6-byte block; with 6-byte blocks the bound is 10922 * 6 = 65532.
  const Case cases[] = {
      {"start-up clip: 8-bit mono at 11,025 Hz", 11025, 1, 1102},
      {"success clip: 16-bit stereo at 48,000 Hz", 192000, 4, 19200},
      {"exit clip: 16-bit stereo at 44,100 Hz", 176400, 4, 17640},
      {"a tenth that is not whole blocks is rounded down", 1003, 4, 100},
      {"no block size counts as one byte", 500, 0, 50},
      {"too slow for one block: one block", 5, 6, 6},
      {"no byte rate: one block", 0, 4, 4},
      {"the largest byte rate a file can claim", 0xFFFFFFFF, 4, 65536},
      {"a fast format at the bound", 655360, 4, 65536},
      {"just below the bound", 655350, 2, 65534},
      {"the bound in whole blocks of an odd size", 0xFFFFFFFF, 6, 65532},
      {"the largest block", 0xFFFFFFFF, 0xFFFF, 65535},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    CHECK(TrailingSilenceBytes(c.byteRate, c.blockAlign) == c.bytes);
  }
}

TEST_CASE("the committed clips match their table byte for byte") {
  struct Clip {
    const char* name;
    const unsigned char* bytes;
    std::size_t size;
    std::size_t fileBytes;
    std::uint16_t channels, bits;
    std::uint32_t rate, byteRate;
    std::uint16_t blockAlign;
    std::uint32_t dataBytes;
    double seconds;
    int furtherChunks;
  };
  const Clip clips[] = {
      {"StartupClip", assets::StartupClip, assets::StartupClipSize, 5226, 1, 8, 11025, 11025, 1,
       5182, 0.470, 0},
      {"SuccessClip", assets::SuccessClip, assets::SuccessClipSize, 39724, 2, 16, 48000, 192000,
       4, 39356, 0.205, 2},
      {"ExitClip", assets::ExitClip, assets::ExitClipSize, 98480, 2, 16, 44100, 176400, 4, 98304,
       0.557, 2},
  };
  for (const Clip& clip : clips) {
    CAPTURE(clip.name);
    const unsigned char* b = clip.bytes;
    REQUIRE(clip.size == clip.fileBytes);
    // The fixed layout: RIFF size is the file less 8 bytes, the fmt chunk holds exactly 16 bytes
    // at 20, the data header sits at 36, and the samples begin at 44.
    CHECK(std::memcmp(b, "RIFF", 4) == 0);
    CHECK(Get32(b + 4) == clip.fileBytes - 8);
    CHECK(std::memcmp(b + 8, "WAVEfmt ", 8) == 0);
    CHECK(Get32(b + 16) == 16);
    CHECK(std::memcmp(b + 36, "data", 4) == 0);
    CHECK(Get32(b + 40) == clip.dataBytes);

    auto image = ParseWaveImage(b, clip.size);
    REQUIRE(image.has_value());
    CHECK(image->format.formatTag == 1);
    CHECK(image->format.channels == clip.channels);
    CHECK(image->format.bitsPerSample == clip.bits);
    CHECK(image->format.sampleRate == clip.rate);
    CHECK(image->format.byteRate == clip.byteRate);
    CHECK(image->format.blockAlign == clip.blockAlign);
    CHECK(image->samples == b + 44);
    CHECK(image->sampleBytes == clip.dataBytes);
    // The length in seconds is data bytes over byte rate: 5182 / 11025 is about 0.470.
    CHECK(double(clip.dataBytes) / clip.byteRate == doctest::Approx(clip.seconds).epsilon(0.002));

    // The further chunks after the samples fill the file exactly.
    std::size_t offset = 44 + clip.dataBytes;
    int chunks = 0;
    while (offset + 8 <= clip.size) {
      const std::uint32_t size = Get32(b + offset + 4);
      // Each chunk takes its 8-byte header, its body and one pad byte when its size is odd.
      offset += 8 + size + (size & 1);
      ++chunks;
    }
    CHECK(offset == clip.size);
    CHECK(chunks == clip.furtherChunks);

    // No click: the samples start and end at silence.
    const unsigned silence = clip.bits == 8 ? 0x80 : 0;
    CHECK(image->samples[0] == silence);
    CHECK(image->samples[clip.dataBytes - 1] == silence);
  }
}
