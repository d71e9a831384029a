# Windows test programs, run under Wine by ctest (the toolchain's emulator).
enable_testing()

add_library(test_driver STATIC
  tests/support/backtraces.cpp
  tests/support/files.cpp
  tests/support/process.cpp
  tests/support/target_process.cpp
  tests/support/tray_icons.cpp
  tests/support/vornik_process.cpp
  tests/support/wait.cpp
  tests/support/window_search.cpp
  tests/support/x_input.cpp
  tests/support/own_tray_icon.cpp
  tests/support/skips.cpp
  tests/support/test_main.cpp
  tests/support/version_resource.cpp
  tests/support/call_log.cpp
)
target_link_libraries(test_driver PUBLIC vornik_portable user32 shell32)
# The harness cuts paths by the system's code page with the program's own reader.
target_link_libraries(test_driver PRIVATE vornik_win)
target_link_libraries(test_driver PUBLIC vornik_doctest)
# The win32 thread model of mingw has no std::mutex.
target_compile_definitions(test_driver PUBLIC DOCTEST_CONFIG_NO_MULTITHREADING)
target_include_directories(test_driver PUBLIC tests/support)

# The program the force-stop tests aim at.
add_executable(fg_target WIN32 tests/support/target.cpp)
target_include_directories(fg_target PRIVATE tests/support)
# A store app's frame and the app's window inside it, in two processes.
add_executable(frame_target WIN32 tests/support/frame_target.cpp)
target_include_directories(frame_target PRIVATE tests/support)

# The same tests run in both bitnesses. The 32-bit system tests drive the
# product itself, as the `product` preset builds it (VORNIK_EXE_UNDER_TEST);
# the 64-bit ones the 64-bit build beside them in bin/. ctest hands the exe to
# each test at run time (see the end of this file), so each suite drives its
# own exe and no other. Each test's name says which:
# shell_system_test@product-x86, force_stop_test@x64, ...
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(vornik_bits x86)
else()
  set(vornik_bits x64)
endif()
set(VORNIK_EXE_UNDER_TEST "" CACHE FILEPATH "The Vornik.exe the system tests drive (default: this build's)")
if(VORNIK_EXE_UNDER_TEST)
  set(vornik_exe_under_test ${VORNIK_EXE_UNDER_TEST})
  set(vornik_system_tag product-${vornik_bits})
else()
  set(vornik_exe_under_test ${CMAKE_BINARY_DIR}/bin/Vornik.exe)
  set(vornik_system_tag build-${vornik_bits})
endif()

# Sets `var` to the ctest name of the test program `name`.
function(vornik_test_name var name)
  get_target_property(kind ${name} VORNIK_TEST_KIND)
  if(kind STREQUAL "system")
    set(${var} ${name}@${vornik_system_tag} PARENT_SCOPE)
  else()
    set(${var} ${name}@${vornik_bits} PARENT_SCOPE)
  endif()
endfunction()

# A system test drives the built Vornik.exe from outside.
function(vornik_system_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE test_driver)
  add_dependencies(${name} Vornik fg_target)
  set_target_properties(${name} PROPERTIES VORNIK_TEST_KIND system)
  vornik_test_name(test ${name})
  add_test(NAME ${test} COMMAND ${name})
  set_tests_properties(${test} PROPERTIES RUN_SERIAL TRUE TIMEOUT 600)
endfunction()

# An in-process test links the program's own code.
function(vornik_win_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vornik_win test_driver)
  add_dependencies(${name} fg_target)
  set_target_properties(${name} PROPERTIES VORNIK_TEST_KIND in-process)
  vornik_test_name(test ${name})
  add_test(NAME ${test} COMMAND ${name})
  set_tests_properties(${test} PROPERTIES RUN_SERIAL TRUE TIMEOUT 300)
endfunction()

vornik_system_test(shell_system_test tests/system/shell_test.cpp)
vornik_system_test(force_stop_press_system_test tests/system/force_stop_press_test.cpp)
add_dependencies(force_stop_press_system_test frame_target)
vornik_system_test(tray_clicks_system_test tests/system/tray_clicks_test.cpp)
vornik_win_test(main_window_test tests/win/main_window_test.cpp)
target_link_libraries(main_window_test PRIVATE vornik_resources)
vornik_win_test(force_stop_test tests/win/force_stop_test.cpp)
add_dependencies(force_stop_test frame_target)
# Start-up in-process, with the program's import of RegisterHotKey recorded.
vornik_win_test(hotkey_flags_test tests/win/hotkey_flags_test.cpp tests/support/import_patch.cpp)
vornik_win_test(tray_icon_popup_test tests/win/tray_icon_popup_test.cpp)
# The model of the platform's profile reader against the real one.
vornik_win_test(ini_reader_win_test tests/win/ini_reader_test.cpp)

# Reads the resources of the exe under test.
vornik_system_test(resources_system_test tests/system/resources_test.cpp)
target_link_libraries(resources_system_test PRIVATE version)

# Refuses the creation of the main window in every process, for the start-up failure test.
add_library(block_main_window_hook SHARED tests/support/block_main_window_hook.cpp)
target_link_libraries(block_main_window_hook PRIVATE vornik_portable user32)
set_target_properties(block_main_window_hook PROPERTIES PREFIX "")
# Exported undecorated on 32 bits too, where a stdcall name gains "@12".
target_link_options(block_main_window_hook PRIVATE -Wl,--kill-at)
add_dependencies(shell_system_test block_main_window_hook)

vornik_system_test(settings_system_test tests/system/settings_test.cpp)
vornik_system_test(startup_entry_system_test tests/system/startup_entry_test.cpp)
target_link_libraries(startup_entry_system_test PRIVATE ole32 uuid advapi32)
vornik_system_test(help_system_test tests/system/help_test.cpp)
target_link_libraries(help_system_test PRIVATE psapi)

# Vornik in a folder whose name is right only in code page 1252, run in a
# French locale (scripts/wine-env.sh).
vornik_system_test(code_page_system_test tests/system/code_page_test.cpp)
target_link_libraries(code_page_system_test PRIVATE ole32 uuid)
vornik_test_name(code_page_test code_page_system_test)
set_property(TEST ${code_page_test} PROPERTY ENVIRONMENT "VORNIK_LOCALE=fr_FR.UTF-8")

# Exploit mitigations at work: a program with this build's flags overruns its stack.
add_executable(stack_overrun tests/support/stack_overrun.cpp)
vornik_system_test(mitigations_system_test tests/system/mitigations_test.cpp)
add_dependencies(mitigations_system_test stack_overrun)

include(tests/audio/audio_tests.cmake)

vornik_system_test(reentrancy_system_test tests/system/reentrancy_test.cpp)
vornik_system_test(hostile_settings_system_test tests/system/hostile_settings_test.cpp)
target_link_libraries(hostile_settings_system_test PRIVATE shell32)
# A full disk: a small tmpfs mounted for the run, where the machine allows it.
# Where it does not, the mount's error goes to full-disk.unavailable and the
# case reports a skip (no-small-fs) with it.
set(full_disk ${CMAKE_BINARY_DIR}/full-disk)
target_compile_definitions(hostile_settings_system_test PRIVATE
  VORNIK_FULL_DISK="${full_disk}")
add_test(NAME full_disk_mount COMMAND sh -c
  "rm -f '${full_disk}.unavailable'; mkdir -p '${full_disk}' && { mountpoint -q '${full_disk}' || mount -t tmpfs -o size=1m tmpfs '${full_disk}' 2>'${full_disk}.unavailable' && rm -f '${full_disk}.unavailable' || true; }")
add_test(NAME full_disk_unmount COMMAND sh -c
  "! mountpoint -q '${full_disk}' || umount '${full_disk}' || umount -l '${full_disk}'")
set_tests_properties(full_disk_mount PROPERTIES FIXTURES_SETUP full_disk)
set_tests_properties(full_disk_unmount PROPERTIES FIXTURES_CLEANUP full_disk)
# A folder where files can be made and written but none renamed or removed
# (append-only), where the machine allows it.
set(append_only ${CMAKE_BINARY_DIR}/append-only)
target_compile_definitions(hostile_settings_system_test PRIVATE VORNIK_APPEND_ONLY="${append_only}")
set(append_only_gone "chattr -a '${append_only}' 2>/dev/null; rm -rf '${append_only}'")
add_test(NAME append_only_folder COMMAND sh -c
  "${append_only_gone}; mkdir -p '${append_only}' && { chattr +a '${append_only}' || true; }")
add_test(NAME append_only_folder_removal COMMAND sh -c "${append_only_gone}")
set_tests_properties(append_only_folder PROPERTIES FIXTURES_SETUP append_only)
set_tests_properties(append_only_folder_removal PROPERTIES FIXTURES_CLEANUP append_only)
vornik_test_name(hostile_test hostile_settings_system_test)
set_tests_properties(${hostile_test} PROPERTIES FIXTURES_REQUIRED "full_disk;append_only")
vornik_system_test(soak_system_test tests/system/soak_test.cpp tests/support/process_figures.cpp)

# DLLs planted beside a copy of Vornik under the names of the system DLLs it
# uses (one marking DLL, copied under each name), and a program that loads
# them the unprotected way.
add_library(planted_dll SHARED tests/support/planted_dll.c)
set_target_properties(planted_dll PROPERTIES PREFIX "")
# Nothing but its entry point and kernel32: no C runtime, no canaries (whose
# runtime seeds itself through the crypto API under the loader lock).
target_compile_options(planted_dll PRIVATE -fno-stack-protector)
# (On 32 bits the stdcall entry's symbol is decorated.)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_link_options(planted_dll PRIVATE -nostdlib -Wl,--entry=_PlantedDllEntry@12)
else()
  target_link_options(planted_dll PRIVATE -nostdlib -Wl,--entry=PlantedDllEntry)
endif()
target_link_libraries(planted_dll PRIVATE kernel32)
add_executable(dll_probe tests/support/dll_probe.cpp)

# Wine is told to take a DLL of these names found along the search path first
# (scripts/wine-env.sh). The planted version.dll case runs on its own, without
# Wine's audio drivers, which bind to it (see the test).
set(planted_version_case "a version.dll planted*")
set(early_dlls_case "DLLs loaded before WinMain*")
add_executable(dll_planting_system_test tests/system/dll_planting_test.cpp)
target_link_libraries(dll_planting_system_test PRIVATE test_driver)
add_dependencies(dll_planting_system_test Vornik planted_dll dll_probe)
set_target_properties(dll_planting_system_test PROPERTIES VORNIK_TEST_KIND system)
vornik_test_name(dll_planting dll_planting_system_test)
set(version_planting version_planting_system_test@${vornik_system_tag})
set(early_planting early_planting_system_test@${vornik_system_tag})
add_test(NAME ${dll_planting}
  COMMAND dll_planting_system_test "-tce=${planted_version_case},${early_dlls_case}")
add_test(NAME ${version_planting}
  COMMAND dll_planting_system_test "-tc=${planted_version_case}")
add_test(NAME ${early_planting}
  COMMAND dll_planting_system_test "-tc=${early_dlls_case}")
set_tests_properties(${dll_planting} ${version_planting} ${early_planting} PROPERTIES
  RUN_SERIAL TRUE TIMEOUT 600)
vornik_listening_test(dll_planting_system_test)
set_property(TEST ${dll_planting} APPEND PROPERTY ENVIRONMENT
  "VORNIK_DLL_OVERRIDES=version,winmm=n,b")
set_property(TEST ${version_planting} PROPERTY ENVIRONMENT
  "VORNIK_DLL_OVERRIDES=version=n,b\\;winepulse.drv,winealsa.drv=d")
set_property(TEST ${early_planting} PROPERTY ENVIRONMENT
  "VORNIK_DLL_OVERRIDES=bcrypt,crypt32,rsaenh=n,b")

# Records, inside each Vornik.exe that a test starts while its global hook is
# installed, what the program hands to the system (support/call_log.h).
add_library(call_watch_hook SHARED tests/support/call_watch_hook.cpp
  tests/support/import_patch.cpp tests/support/tray_icons.cpp)
target_include_directories(call_watch_hook PRIVATE tests/support)
target_link_libraries(call_watch_hook PRIVATE user32 shell32)
set_target_properties(call_watch_hook PROPERTIES PREFIX "")
target_link_options(call_watch_hook PRIVATE -Wl,--kill-at)
vornik_system_test(calls_system_test tests/system/calls_test.cpp)
add_dependencies(calls_system_test call_watch_hook)

# Keep this last: it reaches every test above. Each test runs in its suite's
# own Wine (prefix, wineserver, display) under this build tree, so that the
# two bitnesses' suites can run side by side; is handed the exe it drives; and
# reports a condition of the machine as a skip (tests/support/skips.h).
get_property(vornik_all_tests DIRECTORY PROPERTY TESTS)
foreach(test IN LISTS vornik_all_tests)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
    "VORNIK_WINE_DIR=${CMAKE_BINARY_DIR}/wine"
    "VORNIK_EXE_UNDER_TEST=${vornik_exe_under_test}"
    "VORNIK_TEST_NAME=${test}")
  set_property(TEST ${test} PROPERTY SKIP_RETURN_CODE 77)
endforeach()
