# Tests that listen to Vornik. ctest starts a private PulseAudio server before
# them and stops it after them; Vornik finds it through PULSE_SERVER, which Wine
# passes on to the programs a test starts.
string(MD5 audio_id "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${audio_id}" 0 12 audio_id)
# Short: the server's socket path must fit a unix socket address.
set(audio_dir /tmp/vornik-audio-${audio_id})
set(audio_script ${CMAKE_SOURCE_DIR}/tests/audio/audio_server.sh)

add_test(NAME audio_server_start COMMAND bash ${audio_script} start ${audio_dir})
add_test(NAME audio_server_stop COMMAND bash ${audio_script} stop ${audio_dir})
set_tests_properties(audio_server_start PROPERTIES FIXTURES_SETUP audio_server)
set_tests_properties(audio_server_stop PROPERTIES FIXTURES_CLEANUP audio_server)

# A test that listens skips (tests/support/skips.h, reason no-audio-server)
# where the machine has no audio server, or Wine no output device for it. The
# server's folder is per build tree: each suite has its own server.
function(vornik_listening_test name)
  vornik_test_name(test ${name})
  set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED audio_server ENVIRONMENT
    "PULSE_SERVER=unix:${audio_dir}/native;VORNIK_AUDIO_DIR=${audio_dir};VORNIK_AUDIO_SCRIPT=${audio_script}"
    SKIP_RETURN_CODE 77)
  target_sources(${name} PRIVATE tests/audio/listening.cpp)
  target_include_directories(${name} PRIVATE tests/audio)
  target_link_libraries(${name} PRIVATE winmm)
endfunction()

vornik_system_test(sound_system_test tests/system/sound_test.cpp)
vornik_listening_test(sound_system_test)
# Presses the force-stop hotkey as Vornik's window is made, for the overlap of
# the success clip with the start-up clip.
add_library(press_at_start_hook SHARED tests/audio/press_at_start_hook.cpp)
target_link_libraries(press_at_start_hook PRIVATE vornik_portable user32)
target_include_directories(press_at_start_hook PRIVATE tests/support)
set_target_properties(press_at_start_hook PROPERTIES PREFIX "")
# Exported undecorated on 32 bits too, where a stdcall name gains "@12".
target_link_options(press_at_start_hook PRIVATE -Wl,--kill-at)
add_dependencies(sound_system_test press_at_start_hook)
vornik_win_test(playback_test tests/win/playback_test.cpp)
vornik_listening_test(playback_test)

# No audio server at all: a socket that does not exist.
vornik_system_test(silent_system_test tests/system/silent_test.cpp)
target_link_libraries(silent_system_test PRIVATE winmm)
vornik_test_name(silent_test silent_system_test)
set_tests_properties(${silent_test} PROPERTIES
  ENVIRONMENT "PULSE_SERVER=unix:/nonexistent/vornik-no-audio-server")

# The probe of tests/audio/dropouts.sh.
add_executable(clip_player tests/audio/clip_player.cpp)
target_link_libraries(clip_player PRIVATE vornik_portable winmm)
