// Plays one of Vornik's clips through waveOut the way Vornik does (one device,
// one buffer holding the whole clip, wait until it is done, close), a number
// of times with a pause between, and prints how long each took from write to
// done. The probe of tests/audio/dropouts.sh: it shows where the gaps in
// recorded clips come from, without Vornik.
//
//   clip_player <startup|success|exit> <count> <pause ms>
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/clips.h"
#include "assets/wave_image.h"

namespace {

struct Clip {
  const char* name;
  const unsigned char* bytes;
  std::size_t size;
};

double Seconds() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return double(counter.QuadPart) / double(frequency.QuadPart);
}

// Seconds from write to done, or a negative number when the device fails.
double PlayOnce(const vornik::WaveImage& image, HANDLE done) {
  std::vector<unsigned char> format = vornik::WaveFormatRecord(image);
  HWAVEOUT device = nullptr;
  if (waveOutOpen(&device, WAVE_MAPPER, reinterpret_cast<WAVEFORMATEX*>(format.data()),
                  reinterpret_cast<DWORD_PTR>(done), 0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    return -1;
  }
  WAVEHDR header = {};
  header.lpData = reinterpret_cast<LPSTR>(const_cast<unsigned char*>(image.samples));
  header.dwBufferLength = static_cast<DWORD>(image.sampleBytes);
  waveOutPrepareHeader(device, &header, sizeof header);
  const double written = Seconds();
  waveOutWrite(device, &header, sizeof header);
  while (!(header.dwFlags & WHDR_DONE)) WaitForSingleObject(done, INFINITE);
  const double took = Seconds() - written;
  waveOutReset(device);
  waveOutUnprepareHeader(device, &header, sizeof header);
  waveOutClose(device);
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vornik::assets;
  const Clip clips[] = {{"startup", StartupClip, StartupClipSize},
                        {"success", SuccessClip, SuccessClipSize},
                        {"exit", ExitClip, ExitClipSize}};
  const Clip* clip = nullptr;
  for (const Clip& c : clips) {
    if (argc > 1 && std::strcmp(argv[1], c.name) == 0) clip = &c;
  }
  if (!clip || argc < 4) {
    std::fprintf(stderr, "usage: clip_player <startup|success|exit> <count> <pause ms>\n");
    return 2;
  }
  const auto image = vornik::ParseWaveImage(clip->bytes, clip->size);
  if (!image) return 2;
  const HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  for (int i = 0; i < std::atoi(argv[2]); ++i) {
    const double took = PlayOnce(*image, done);
    if (took < 0) {
      std::printf("no output device\n");
      return 1;
    }
    std::printf("clip %d: write to done %.3f s\n", i + 1, took);
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::atoi(argv[3])));
  }
  return 0;
}
