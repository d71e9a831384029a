// PlayClip and StopAllClips inside the process, against the test's audio
// server: which bytes start a playback, and when the playbacks' output streams
// open and close.
#include <doctest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "assets/clips.h"
#include "assets/playback.h"
#include "driver.h"
#include "listening.h"

using namespace vornik;
using test::OpenPlaybackStreams;

namespace {

constexpr double kExitSeconds = 0.557;  // the longest clip

}  // namespace

TEST_CASE("PlayClip accepts the clips and refuses what is not one") {
  SKIP_UNLESS_AUDIO();
  std::vector<unsigned char> startup(assets::StartupClip,
                                     assets::StartupClip + assets::StartupClipSize);
  std::vector<unsigned char> notWave = startup;
  notWave[8] = 'X';
  std::vector<unsigned char> empty = startup;
  empty[40] = empty[41] = empty[42] = empty[43] = 0;  // data size 0

  test::Listening listening;
  CHECK(PlayClip(startup.data(), 35, false) == 0);
  CHECK(PlayClip(notWave.data(), notWave.size(), false) == 0);
  CHECK(PlayClip(empty.data(), empty.size(), false) == 0);
  CHECK(PlayClip(nullptr, 0, false) == 0);

  // The samples are copied: the caller's bytes may go at once.
  CHECK(PlayClip(startup.data(), startup.size(), false) == 1);
  startup.assign(startup.size(), 0);
  CHECK(PlayClip(assets::SuccessClip, assets::SuccessClipSize, false) == 1);
  CHECK(PlayClip(assets::ExitClip, assets::ExitClipSize, false) == 1);
  // Each playback closes its stream by itself once its clip has played; the
  // refused bytes opened none.
  CHECK(listening.WaitPlayed(3, kExitSeconds - 0.1));
  CHECK(listening.StreamsSoFar().opened == 3);
  StopAllClips();  // nothing left to stop
}

TEST_CASE("StopAllClips returns only once every stream is closed, loops included") {
  SKIP_UNLESS_AUDIO();
  test::Listening listening;
  CHECK(PlayClip(assets::SuccessClip, assets::SuccessClipSize, true) == 1);
  CHECK(PlayClip(assets::StartupClip, assets::StartupClipSize, true) == 1);
  CHECK(PlayClip(assets::ExitClip, assets::ExitClipSize, false) == 1);
  // The clip that does not loop closes its stream by itself; the loops play
  // on, long past their clips' lengths: far more sound is heard than all
  // three clips hold.
  CHECK(test::WaitUntil([&] {
    const auto streams = listening.StreamsSoFar();
    return streams.opened == 3 && streams.played == 1;
  }));
  CHECK(test::WaitUntil([&] {
    return listening.SoFar().SoundSeconds() > 3 * kExitSeconds;
  }));
  CHECK(OpenPlaybackStreams() == 2);

  StopAllClips();
  CHECK(OpenPlaybackStreams() == 0);
  test::Recording recording = listening.Stop();
  MESSAGE(recording.SoundSeconds() << " s of sound, " << test::Describe(recording.Bursts()));
}
