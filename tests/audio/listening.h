// What the tests hear: a private PulseAudio server's null sink (started by
// ctest, see tests/audio/audio_server.sh), recorded while a test drives
// Vornik, and measured by its energy.
//
// Wine's audio output keeps only about 25 ms of sound queued at the server
// (winepulse asks for 3 periods of 10 ms); whenever the playing process is not
// scheduled for longer than that, the server runs dry, plays silence and
// resumes where it stopped, and Wine then queues a further 25 ms of silence.
// A clip can therefore be heard as several pieces with gaps between them, but
// nothing of it is lost or added. So what a test measures is the sound time,
// the loud moments added up, which such a gap leaves as it is, and not the
// span from the first sound to the last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "skips.h"

namespace test {

// A stretch of sound louder than the server's digital silence.
struct Burst {
  double start = 0;    // seconds into the recording
  double seconds = 0;  // how long it is heard
  double peakDb = -200;  // loudest 10 ms, dBFS
};

// Recorded samples: 16-bit stereo at 44,100 Hz.
class Recording {
 public:
  static constexpr double kRate = 44100;
  static constexpr double kWindow = 0.010;  // seconds per energy window
  // Below it a window is silent: the clips are mixed at about -15 dBFS.
  static constexpr double kSilenceDb = -50;
  static constexpr double kEnd = 1e9;  // seconds: beyond any recording

  explicit Recording(const std::string& bytes);

  double Seconds() const { return frames_ / kRate; }
  // RMS over both channels between two moments, relative to full scale.
  double Rms(double from, double to) const;
  // The highest RMS of any `window` seconds between two moments.
  double LoudestRms(double from, double to, double window) const;
  // Runs of 10 ms windows above `thresholdDb`, joined across gaps shorter
  // than `joinGap` seconds.
  std::vector<Burst> Bursts(double thresholdDb = kSilenceDb, double joinGap = 0.05) const;
  // How long sound is heard between two moments: 2 ms windows louder than
  // silence, added up, each measured about its mean. A gap adds at most a
  // window at either edge.
  double SoundSeconds(double from = 0, double to = kEnd) const;

 private:
  std::vector<std::int16_t> samples_;
  std::size_t frames_ = 0;
};

double ToDb(double rms);

// Why the sound tests cannot run on this machine (no audio server, or Wine
// without an output device for it), or "" when they can.
std::string AudioUnavailableReason();

// Records the server's sink, and the streams opened on it, from construction
// to Stop().
class Listening {
 public:
  Listening();
  ~Listening();
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;

  // Seconds recorded so far: a mark on the recording's time line.
  double Now() const;
  // What has been recorded so far.
  Recording SoFar() const;
  // The barrier after which all that was played is in the recording: waits
  // until at least `streams` playback streams have played (opened, started
  // and closed again) since the recording began, none is open, and at least
  // `soundSeconds` of sound has been heard, then lets the recorder pass the
  // present. False when that does not happen within the driver's wait.
  bool WaitPlayed(int streams, double soundSeconds);
  // The playback streams since the recording began.
  struct Streams {
    int opened = 0;
    int played = 0;  // started and closed again
    int open = 0;
    int playing = 0;  // started and not closed yet
    int mostPlayingAtOnce = 0;
  };
  Streams StreamsSoFar() const;
  // The same, for messages.
  std::string DescribeStreams() const;
  Recording Stop();

 private:
  void CatchUp() const;
  std::string file_;
  bool stopped_ = false;
};

// Sink inputs (open playback streams) the server has now.
int OpenPlaybackStreams();

std::string Describe(const std::vector<Burst>& bursts);

// A condition of the machine keeps a case from running: says why and leaves
// the case; the test program then ends as skipped (see skips.h).
#define SKIP_UNLESS_AUDIO()                                               \
  do {                                                                    \
    const std::string whyNot = test::AudioUnavailableReason();            \
    if (!whyNot.empty()) SKIP_CASE(test::kNoAudioServer, whyNot);        \
  } while (false)

}  // namespace test
