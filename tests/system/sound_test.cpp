// Vornik's sounds as they reach a real audio server: the test records the
// server's sink while it drives the built program from outside. What is
// measured is robust to the gaps Wine's audio output leaves on a busy machine
// (see listening.h): sound time, not the span of the sound.
#include <doctest.h>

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
  END(vornik);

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
  END(first);

  Report("second copy", recording);
  REQUIRE_MESSAGE(played, streams);
  CheckWholeClip(recording, kStartupSeconds, kStartupSlack);
}

TEST_CASE("a force stop plays the success clip, whole") {
  SKIP_UNLESS_AUDIO();
  Vornik vornik = LaunchQuiet();
  Target alone = LaunchTarget("alone.exe");
  Listening listening;
  vornik.PostHotkey(kForceStopId);
  REQUIRE(alone.process().WaitExit());
  CLOSE_BOX_AND_WAIT(WAIT_VORNIK_BOX(vornik));
  REQUIRE_MESSAGE(listening.WaitPlayed(1, kSuccessSeconds - kSuccessSlack),
                  listening.DescribeStreams());
  Recording one = listening.Stop();
  END(vornik);
  Report("one force stop", one);
  CheckWholeClip(one, kSuccessSeconds, kSuccessSlack);
}

TEST_CASE("a force stop right after start-up: the success clip overlaps the start-up clip") {
  SKIP_UNLESS_AUDIO();
  // The press is queued on the main window as it is made (the hook), so it
  // is handled as start-up returns, while the start-up clip plays, however
  // slow the machine: no press of the test's has to land in time.
  vornik::UniqueModule hookModule(
      LoadLibraryA((TestBinDir() + "\\press_at_start_hook.dll").c_str()));
  REQUIRE(hookModule);
  auto proc = reinterpret_cast<HOOKPROC>(
      reinterpret_cast<void*>(GetProcAddress(hookModule.get(), "PressForceStopAtStartProc")));
  REQUIRE(static_cast<bool>(proc));
  Target target = LaunchTarget("early.exe");
  Listening listening;
  HHOOK hook = SetWindowsHookExA(WH_CBT, proc, hookModule.get(), 0);
  REQUIRE(hook != nullptr);
  Vornik vornik = Vornik::Launch(NewCaseFolder());
  const bool ready = vornik.WaitReady();
  UnhookWindowsHookEx(hook);
  REQUIRE(ready);
  REQUIRE(target.process().WaitExit());
  CLOSE_BOX_AND_WAIT(WAIT_VORNIK_BOX(vornik));
  // The barrier: both streams have played and closed (a cut-off start-up
  // clip is short of its length, which the checks below tell).
  const bool played = listening.WaitPlayed(2, kSuccessSeconds - kSuccessSlack);
  const Listening::Streams streams = listening.StreamsSoFar();
  const std::string described = listening.DescribeStreams();
  Recording recording = listening.Stop();
  END(vornik);

  Report("start-up clip and success clip", recording);
  REQUIRE_MESSAGE(played, described);
  // The server played both streams at one moment: the success clip started
  // before the start-up clip ended.
  CHECK_MESSAGE(streams.mostPlayingAtOnce == 2, described);
  // Heard together: less sound than the two clips one after the other, and
  // the start-up clip was not cut off by the other.
  CHECK(recording.SoundSeconds() < kStartupSeconds + kSuccessSeconds - 0.1);
  CHECK(recording.SoundSeconds() > kStartupSeconds - kStartupSlack);
  CHECK(PeakDb(recording) > kAudibleDb);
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
  END(vornik);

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
