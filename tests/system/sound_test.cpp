// Vornik's sounds as they reach a real audio server: the test records the
// server's sink while it drives the built program from outside. What is
// measured is robust to the gaps Wine's audio output leaves on a busy machine
// (see listening.h): sound time, not the span of the sound.
#include <doctest.h>

#include <optional>

#include "box_checks.h"
#include "driver.h"
#include "listening.h"

using namespace test;

namespace {

// Lengths of the clips as stored.
constexpr double kStartupSeconds = 0.470;
constexpr double kSuccessSeconds = 0.205;
constexpr double kExitSeconds = 0.557;
// How far the sound time of a whole clip may be from its length: each clip
// opens with 12 ms of silence and fades out, and each gap can add a window.
constexpr double kStartupSlack = 0.08;
constexpr double kSuccessSlack = 0.05;

// Clearly audible: the clips are mixed at about -15 dBFS.
constexpr double kAudibleDb = -30;

// Two presses that land further apart than this leave too little overlap of
// the two clips to hear it.
constexpr DWORD kMaxPressGapMs = 150;

void Report(const std::string& what, const Recording& recording) {
  MESSAGE(what << ": " << recording.SoundSeconds() << " s of sound, "
               << Describe(recording.Bursts()));
}

double PeakDb(const Recording& recording) {
  return ToDb(recording.LoudestRms(0, recording.Seconds(), Recording::kWindow));
}

// A copy that has started and played its start-up clip to the end.
Vornik LaunchQuiet() {
  Listening listening;
  Vornik vornik = Vornik::LaunchReady();
  REQUIRE_MESSAGE(listening.WaitPlayed(1, kStartupSeconds - kStartupSlack),
                  "no start-up clip: " << listening.DescribeStreams());
  return vornik;
}

// A target program that is the foreground window.
Target LaunchTarget(const std::string& name) {
  Target target = Target::Launch(NewCaseFolder(), name);
  REQUIRE(target.WaitForeground());
  return target;
}

void CheckWholeClip(const Recording& recording, double seconds, double slack) {
  CHECK(recording.SoundSeconds() > seconds - slack);
  CHECK(recording.SoundSeconds() < seconds + slack);
  CHECK(PeakDb(recording) > kAudibleDb);
}

}  // namespace

TEST_CASE("start-up plays the start-up clip, whole") {
  SKIP_UNLESS_AUDIO();
  Listening listening;
  const double launched = listening.Now();
  Vornik vornik = Vornik::LaunchReady();
  const bool played = listening.WaitPlayed(1, kStartupSeconds - kStartupSlack);
  const std::string streams = listening.DescribeStreams();
  Recording recording = listening.Stop();
  QUIT(vornik);

  Report("start-up", recording);
  REQUIRE_MESSAGE(played, streams);
  CHECK(recording.SoundSeconds(0, launched) == 0);
  CheckWholeClip(recording, kStartupSeconds, kStartupSlack);
}

TEST_CASE("a refused second copy has played its start-up clip while its box waits") {
  SKIP_UNLESS_AUDIO();
  Vornik first = LaunchQuiet();
  Listening listening;
  Vornik second = Vornik::Launch(NewCaseFolder());
  auto box = WaitMessageBox(second.process().Id());
  REQUIRE(box.has_value());
  const bool played = listening.WaitPlayed(1, kStartupSeconds - kStartupSlack);
  const std::string streams = listening.DescribeStreams();
  Recording recording = listening.Stop();
  CLOSE_BOX_AND_WAIT(*box);
  REQUIRE(second.process().WaitExit());
  CHECK(second.process().ExitCode() == 0);
  QUIT(first);

  Report("second copy", recording);
  REQUIRE_MESSAGE(played, streams);
  CheckWholeClip(recording, kStartupSeconds, kStartupSlack);
}

TEST_CASE("a force stop plays the success clip; two within 0.2 s overlap and sound louder") {
  SKIP_UNLESS_AUDIO();
  Vornik vornik = LaunchQuiet();

  // One force stop: the clip once, as long as it is.
  Target alone = LaunchTarget("alone.exe");
  Listening listenOne;
  vornik.PostHotkey(kForceStopId);
  REQUIRE(alone.process().WaitExit());
  CLOSE_BOX_AND_WAIT(WAIT_VORNIK_BOX(vornik));
  REQUIRE_MESSAGE(listenOne.WaitPlayed(1, kSuccessSeconds - kSuccessSlack),
                  listenOne.DescribeStreams());
  Recording one = listenOne.Stop();
  Report("one force stop", one);
  CheckWholeClip(one, kSuccessSeconds, kSuccessSlack);

  // Two, the second while the first clip still plays. The presses must land
  // well within one clip's length; on a busy machine they sometimes cannot,
  // and then the pair is tried again.
  std::optional<Recording> two;
  std::string gaps;
  for (int attempt = 1; attempt <= 8 && !two; ++attempt) {
    Target second = LaunchTarget("second.exe");
    Target first = LaunchTarget("first.exe");
    Listening listenTwo;
    const DWORD firstPress = GetTickCount();
    vornik.PostHotkey(kForceStopId);
    REQUIRE(first.process().WaitExit());
    // The first result box comes to the front; once it is there, the second
    // target goes before it, with no time to settle: the clip is only 0.2 s
    // long. (Brought forward before the box is, it would lose the front to it.)
    MessageBoxInfo outer = WAIT_VORNIK_BOX(vornik);
    REQUIRE(WaitUntil([&] { return GetForegroundWindow() == outer.window; }));
    REQUIRE(second.BringToFront(0));
    vornik.PostHotkey(kForceStopId);
    const DWORD pressGap = GetTickCount() - firstPress;
    REQUIRE(second.process().WaitExit());
    MessageBoxInfo inner = WAIT_VORNIK_BOX(vornik, outer.window);
    const bool played = listenTwo.WaitPlayed(2, kSuccessSeconds - kSuccessSlack);
    const std::string streams = listenTwo.DescribeStreams();
    Recording recording = listenTwo.Stop();
    CLOSE_BOX_AND_WAIT(inner);
    CLOSE_BOX_AND_WAIT(outer);
    REQUIRE_MESSAGE(played, streams);
    gaps += " " + std::to_string(pressGap) + " ms";
    if (pressGap < kMaxPressGapMs) two = std::move(recording);
  }
  QUIT(vornik);
  if (!two) {
    SKIP_CASE("the two presses never landed within " << kMaxPressGapMs
                                                      << " ms of each other:" << gaps);
  }
  MESSAGE("presses apart:" << gaps);

  Report("two force stops", *two);
  // Less sound than two clips one after the other.
  CHECK(two->SoundSeconds() < 2 * kSuccessSeconds - 0.03);
  // Where both play, the energy of two clips adds up; had the second cut the
  // first off, the sound would be no louder than one clip.
  const double oneDb = ToDb(one.LoudestRms(0, one.Seconds(), 0.03));
  const double twoDb = ToDb(two->LoudestRms(0, two->Seconds(), 0.03));
  MESSAGE("loudest 30 ms: one clip " << oneDb << " dBFS, two " << twoDb << " dBFS");
  CHECK(twoDb > oneDb + 1.2);
}

TEST_CASE("a failed force stop plays nothing") {
  SKIP_UNLESS_AUDIO();
  Vornik vornik = LaunchQuiet();
  // The foreground program ends on its own: there is no foreground window.
  Target gone = LaunchTarget("gone.exe");
  gone.process().Kill();
  REQUIRE(WaitUntil([] { return GetForegroundWindow() == nullptr; }));

  Listening listening;
  vornik.PostHotkey(kForceStopId);
  CLOSE_BOX_AND_WAIT(WAIT_VORNIK_BOX(vornik));
  // The barrier: a force stop that succeeds plays its clip after whatever the
  // failed one started, so all of that is heard by the end of this one.
  Target target = LaunchTarget("after.exe");
  const double succeeding = listening.Now();
  vornik.PostHotkey(kForceStopId);
  REQUIRE(target.process().WaitExit());
  CLOSE_BOX_AND_WAIT(WAIT_VORNIK_BOX(vornik));
  const bool played = listening.WaitPlayed(1, kSuccessSeconds - kSuccessSlack);
  const std::string streams = listening.DescribeStreams();
  Recording recording = listening.Stop();
  QUIT(vornik);

  Report("failed, then succeeding force stop", recording);
  REQUIRE_MESSAGE(played, streams);
  CHECK(recording.SoundSeconds(0, succeeding) == 0);
  // The succeeding one's clip and nothing else.
  CheckWholeClip(recording, kSuccessSeconds, kSuccessSlack);
}

TEST_CASE("quitting starts the exit clip and cuts it off, then ends with code 0") {
  SKIP_UNLESS_AUDIO();
  Vornik vornik = LaunchQuiet();
  Listening listening;
  const DWORD start = GetTickCount();
  vornik.PostHotkey(kExitId);
  REQUIRE(vornik.process().WaitExit());
  const DWORD elapsed = GetTickCount() - start;
  // Its process has ended, so its stream is closed; this is only the barrier
  // for the recorder.
  const bool played = listening.WaitPlayed(1, 0.1);
  const std::string streams = listening.DescribeStreams();
  Recording recording = listening.Stop();

  CHECK(vornik.process().ExitCode() == 0);
  CHECK(elapsed >= 290);
  Report("exit", recording);
  MESSAGE("exit took " << elapsed << " ms");
  REQUIRE_MESSAGE(played, streams);
  CHECK(PeakDb(recording) > kAudibleDb);
  // About the 300 ms pause is heard, far less than the whole clip.
  CHECK(recording.SoundSeconds() > 0.1);
  CHECK(recording.SoundSeconds() < kExitSeconds - 0.15);
}
