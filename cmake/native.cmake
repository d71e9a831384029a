# Native Linux build of the platform-free code, under ASan and UBSan.
set(VORNIK_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_compile_options(vornik_portable PUBLIC ${VORNIK_SANITIZE})
target_link_options(vornik_portable PUBLIC ${VORNIK_SANITIZE})

if(VORNIK_TESTS)
  enable_testing()
  include(doctest)  # doctest_discover_tests, found with the package
  add_executable(unit_tests
    tests/unit/main.cpp
    tests/unit/texts_test.cpp
    tests/unit/common_test.cpp
    tests/unit/wave_image_test.cpp
    tests/unit/result_report_test.cpp
    tests/unit/setting_values_and_help_text_test.cpp
    tests/unit/ico_test.cpp
    tests/unit/tray_event_test.cpp
    tests/unit/ini_edit_test.cpp
  )
  vornik_embed(unit_tests TrayIconFile src/assets/tray_icon.ico)
  vornik_embed(unit_tests DefaultIcon16 src/assets/default_icon_16.dib)
  vornik_embed(unit_tests DefaultIcon32 src/assets/default_icon_32.dib)
  vornik_embed(unit_tests DefaultIcon48 src/assets/default_icon_48.dib)
  vornik_embed(unit_tests DefaultIconGroup src/assets/default_icon.grp)
  target_link_libraries(unit_tests PRIVATE vornik_portable)
  target_include_directories(unit_tests PRIVATE tests/support)
  target_link_libraries(unit_tests PRIVATE vornik_doctest)
  doctest_discover_tests(unit_tests)

  # Reads the files the two Windows presets built: run after building them.
  add_executable(built_exe_tests tests/unit/main.cpp tests/unit/mitigations_test.cpp
    tests/support/pe_file.cpp)
  target_include_directories(built_exe_tests PRIVATE tests/support)
  target_link_libraries(built_exe_tests PRIVATE vornik_doctest)
  target_compile_options(built_exe_tests PRIVATE ${VORNIK_SANITIZE})
  target_link_options(built_exe_tests PRIVATE ${VORNIK_SANITIZE})
  target_compile_definitions(built_exe_tests PRIVATE
    VORNIK_WIN64_EXE="${CMAKE_SOURCE_DIR}/build/win64/bin/Vornik.exe"
    VORNIK_PRODUCT_EXE="${CMAKE_SOURCE_DIR}/build/product/bin/Vornik.exe")
  doctest_discover_tests(built_exe_tests)
endif()
