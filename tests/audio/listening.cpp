/*
 * Measures what Vornik plays through the test's private PulseAudio server. Listening starts and
 * stops a recorder through the script in VORNIK_AUDIO_SCRIPT, which writes raw samples to a file
 * in VORNIK_AUDIO_DIR. Now() reads the current time from that file's size. Stream lifecycles come
 * from the server's events file, which ReadStreamEvents parses into StreamEvents. Recording turns
 * the raw bytes into 16-bit stereo samples and measures their energy in fixed windows: RMS, bursts
 * and sound time. WaitPlayed polls the events and the sound time together, then CatchUp lets the
 * recorder pass the present before anything is read.
 */
#include "listening.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "driver.h"

namespace test {

namespace {

// How far the recorder is let run past the present before a recording is
// read: the sink renders at most 20 ms ahead and the recorder's latency is
// 20 ms, so this is ample on a busy machine.
constexpr double kCatchUpSeconds = 0.3;

// Gives "" when the variable is missing, and also when it is too long for the buffer: the call
// then returns the size it needs, which is at least sizeof value.
std::string Environment(const char* name) {
  char value[1024] = {};
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  return length > 0 && length < sizeof value ? value : "";
}

// The server's folder and the script that runs it, as Unix paths.
std::string AudioDir() { return Environment("VORNIK_AUDIO_DIR"); }
std::string AudioScript() { return Environment("VORNIK_AUDIO_SCRIPT"); }

// Wine maps the Unix root to drive Z:.
std::string WindowsPath(const std::string& unixPath) {
  // For example, "/tmp/audio/x" becomes "Z:\tmp\audio\x".
  std::string path = "Z:" + unixPath;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

void RunScript(const std::string& arguments) {
  RunUnix("/bin/bash " + AudioScript() + " " + arguments);
}

std::uint64_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  // Gives 0 when the file cannot be read, so Now() reads 0 before the recorder has made the file.
  return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

// Playback streams (sink inputs) as the server's events tell them: opened,
// started (a stream that plays changes state; Wine's probes of the server
// open streams that never do), closed.
struct StreamEvents {
  // Sets of sink-input numbers; a stream that changes state many times is still entered in started
  // once.
  std::set<unsigned> opened, started, closed;
  // The most streams started and not yet closed at one moment, in the order
  // the server told.
  int mostPlayingAtOnce = 0;

  // A stream that was opened and closed but never changed state is not counted here.
  int Played() const {
    int played = 0;
    for (unsigned id : started) played += closed.count(id) ? 1 : 0;
    return played;
  }
  // std::includes needs sorted ranges, which std::set gives. It is true when every opened id is
  // also closed, including when nothing was opened.
  bool NoneOpen() const {
    return std::includes(closed.begin(), closed.end(), opened.begin(), opened.end());
  }
  std::size_t Open() const {
    std::size_t open = 0;
    for (unsigned id : opened) open += closed.count(id) ? 0 : 1;
    return open;
  }
  std::size_t Playing() const {
    std::size_t playing = 0;
    for (unsigned id : started) playing += closed.count(id) ? 0 : 1;
    return playing;
  }
};

// Reads lines of the form "Event 'new' on sink-input #12"; any line that does not match is
// skipped. mostPlayingAtOnce is taken after each line, so it follows the file's order: change #3,
// change #4, remove #3 gives 2.
StreamEvents ReadStreamEvents() {
  StreamEvents events;
  std::istringstream lines(ReadFileBytes(WindowsPath(AudioDir() + "/events.txt")));
  std::string line;
  while (std::getline(lines, line)) {
    char kind[16] = {};
    unsigned id = 0;
    if (std::sscanf(line.c_str(), "Event '%15[a-z]' on sink-input #%u", kind, &id) != 2) continue;
    const std::string k = kind;
    if (k == "new") events.opened.insert(id);
    if (k == "change") events.started.insert(id);
    if (k == "remove") events.closed.insert(id);
    events.mostPlayingAtOnce =
        std::max(events.mostPlayingAtOnce, static_cast<int>(events.Playing()));
  }
  return events;
}

}  // namespace

// An rms of 0.1 gives -20 dB; 0 falls to the same -200 floor as Burst's default.
double ToDb(double rms) { return rms > 0 ? 20 * std::log10(rms) : -200; }

Recording::Recording(const std::string& bytes) {
  // Four bytes per frame (two channels of two bytes); a trailing partial frame is dropped, so 10
  // bytes give 2 frames.
  frames_ = bytes.size() / 4;
  samples_.resize(frames_ * 2);
  if (frames_) std::memcpy(samples_.data(), bytes.data(), frames_ * 4);
}

double Recording::Rms(double from, double to) const {
  // Both ends are clamped to 0 and the end to the recording's length; an empty span gives 0.
  const auto first = static_cast<std::size_t>(std::max(0.0, from) * kRate);
  const auto last = std::min(frames_, static_cast<std::size_t>(std::max(0.0, to) * kRate));
  if (last <= first) return 0;
  double sum = 0;
  for (std::size_t i = first * 2; i < last * 2; ++i) sum += double(samples_[i]) * samples_[i];
  return std::sqrt(sum / double((last - first) * 2)) / 32768.0;
}

double Recording::LoudestRms(double from, double to, double window) const {
  double loudest = 0;
  // Windows start every kWindow, so they overlap when `window` is longer. The 1e-9 keeps a window
  // that ends exactly at `to` despite rounding.
  for (double at = from; at + window <= to + 1e-9; at += kWindow) {
    loudest = std::max(loudest, Rms(at, at + window));
  }
  return loudest;
}

std::vector<Burst> Recording::Bursts(double thresholdDb, double joinGap) const {
  std::vector<Burst> bursts;
  // Truncated, so a partial window at the end is not measured.
  const auto windows = static_cast<std::size_t>(Seconds() / kWindow);
  bool open = false;
  double lastLoud = 0;
  for (std::size_t w = 0; w < windows; ++w) {
    const double at = w * kWindow;
    const double db = ToDb(Rms(at, at + kWindow));
    if (db <= thresholdDb) continue;
    // With joinGap 0.05, loud windows at 0.10 s and 0.15 s are 0.05 ≤ 0.06 apart, so they join and
    // the burst runs to 0.16 s. After the first burst, only this distance decides whether a window
    // joins the last burst.
    if (open && at - lastLoud <= joinGap + kWindow) {
      bursts.back().seconds = at + kWindow - bursts.back().start;
      bursts.back().peakDb = std::max(bursts.back().peakDb, db);
    } else {
      bursts.push_back({at, kWindow, db});
      open = true;
    }
    lastLoud = at;
  }
  return bursts;
}

double Recording::SoundSeconds(double from, double to) const {
  constexpr std::size_t kFrames = 88;  // 2 ms: several periods of the clips' lowest tone
  const auto first = static_cast<std::size_t>(std::max(0.0, from) * kRate);
  const auto last = std::min(frames_, static_cast<std::size_t>(std::max(0.0, to) * kRate));
  // -50 dBFS is about 0.00316 of full scale, roughly 103.6 sample units. thresholdSum is that
  // squared over 88 frames × 2 channels, so a block counts when its RMS about the mean exceeds it.
  const double threshold = std::pow(10.0, kSilenceDb / 20) * 32768.0;
  const double thresholdSum = threshold * threshold * kFrames * 2;
  std::size_t loud = 0;
  // Only whole 88-frame blocks are measured; 500 loud blocks give 500 × 88 / 44100 ≈ 0.998 s.
  for (std::size_t frame = first; frame + kFrames <= last; frame += kFrames) {
    // About each channel's mean: the silence Wine inserts into an 8-bit
    // stream is zero bytes, a full-scale offset that is not heard.
    double sum = 0;
    for (std::size_t channel = 0; channel < 2; ++channel) {
      double mean = 0;
      for (std::size_t i = frame; i < frame + kFrames; ++i) mean += samples_[i * 2 + channel];
      mean /= kFrames;
      for (std::size_t i = frame; i < frame + kFrames; ++i) {
        const double x = samples_[i * 2 + channel] - mean;
        sum += x * x;
      }
    }
    if (sum > thresholdSum) ++loud;
  }
  return double(loud * kFrames) / kRate;
}

std::string AudioUnavailableReason() {
  // The first reason found wins: missing environment, then the script's "unavailable" file, then
  // no waveOut device.
  if (AudioDir().empty() || AudioScript().empty()) {
    return "no audio server: the test was started without ctest's audio fixture";
  }
  const std::string why = ReadFileBytes(WindowsPath(AudioDir() + "/unavailable"));
  if (!why.empty()) return why;
  if (waveOutGetNumDevs() == 0) {
    return "Wine finds no audio output device: the test's audio server is not running, "
           "or Wine cannot reach it (libpulse0 for Wine's architecture missing?)";
  }
  return "";
}

Listening::Listening() : file_(AudioDir() + "/recording.raw") {
  // Returns once the recorder runs: what plays from now on is heard.
  RunScript("record " + AudioDir() + " " + file_);
}

Listening::~Listening() {
  // Skipped after Stop(), so the recorder is not stopped twice.
  if (!stopped_) RunScript("stop-record " + AudioDir());
}

double Listening::Now() const {
  // 44100 frames of 4 bytes per second: 176400 bytes is 1 s.
  return double(FileSize(WindowsPath(file_))) / (Recording::kRate * 4);
}

Recording Listening::SoFar() const { return Recording(ReadFileBytes(WindowsPath(file_))); }

void Listening::CatchUp() const {
  const double until = Now() + kCatchUpSeconds;
  WaitUntil([&] { return Now() >= until; });
}

bool Listening::WaitPlayed(int streams, double soundSeconds) {
  const bool played = WaitUntil([&] {
    const StreamEvents events = ReadStreamEvents();
    // The whole recording is read only once the stream events are satisfied.
    if (events.Played() < streams || !events.NoneOpen()) return false;
    return SoFar().SoundSeconds() >= soundSeconds;
  });
  // Runs even when the wait timed out, so a later read still covers the tail.
  CatchUp();
  return played;
}

Listening::Streams Listening::StreamsSoFar() const {
  const StreamEvents events = ReadStreamEvents();
  return {static_cast<int>(events.opened.size()), events.Played(),
          static_cast<int>(events.Open()), static_cast<int>(events.Playing()),
          events.mostPlayingAtOnce};
}

std::string Listening::DescribeStreams() const {
  const Streams streams = StreamsSoFar();
  return std::to_string(streams.opened) + " stream(s) opened, " +
         std::to_string(streams.played) + " played and closed, " +
         std::to_string(streams.open) + " open, " + std::to_string(streams.playing) +
         " of them started; at most " + std::to_string(streams.mostPlayingAtOnce) +
         " played at once";
}

Recording Listening::Stop() {
  // Without this the last sound played could be missing from the file.
  CatchUp();
  RunScript("stop-record " + AudioDir());
  stopped_ = true;
  return Recording(ReadFileBytes(WindowsPath(file_)));
}

int OpenPlaybackStreams() {
  const std::string out = AudioDir() + "/sink-inputs.txt";
  // Each sink input is one line of the listing, so counting newlines counts the streams.
  RunUnix("PULSE_SERVER=unix:" + AudioDir() + "/native pactl list short sink-inputs > " + out);
  const std::string text = ReadFileBytes(WindowsPath(out));
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::string Describe(const std::vector<Burst>& bursts) {
  std::string text = std::to_string(bursts.size()) + " burst(s):";
  for (const Burst& b : bursts) {
    char line[128];
    std::snprintf(line, sizeof line, " [at %.3f s, %.3f s long, peak %.1f dBFS]", b.start,
                  b.seconds, b.peakDb);
    text += line;
  }
  return text;
}

}  // namespace test
