# doctest, the tests' framework: one header, the same for the native and the
# Windows builds. Debian installs its package files on the host's side, outside
# the cross toolchains' find root (CMAKE_FIND_ROOT_PATH): they are looked for
# there whatever a toolchain says about packages.
find_package(doctest 2.4 REQUIRED CONFIG NO_CMAKE_FIND_ROOT_PATH)
# The tests include <doctest.h>. The imported target names the host's
# /usr/include, where a Windows build must not look (the host's C headers are
# there): the tests get the header's own folder.
get_target_property(doctest_root doctest::doctest INTERFACE_INCLUDE_DIRECTORIES)
add_library(vornik_doctest INTERFACE)
target_include_directories(vornik_doctest SYSTEM INTERFACE ${doctest_root}/doctest)
