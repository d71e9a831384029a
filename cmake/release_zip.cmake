# cd <stage dir> && TZ=UTC cmake -DEXE=<Vornik.exe> -DVERSION=<x.y.z.w>
#   -DSOURCE_DIR=<tree> -DSTAGE_DIR=<stage dir> -DZIP=<file.zip> -P release_zip.cmake
# Packs the release a user downloads: Vornik.exe, README.txt, LICENSE and
# SHA256SUMS in a folder Vornik-<version>/. The same sources give the same zip,
# byte for byte, wherever they are built: the exe carries no time or build
# folder, and the entries get fixed rights, a fixed order and one time:
# VORNIK_RELEASE_TIME or SOURCE_DATE_EPOCH (seconds since 1970), else the last
# commit's, else 2000-01-01. The zip's DOS times are local: run with TZ=UTC.
set(release_time "$ENV{VORNIK_RELEASE_TIME}")
if(release_time STREQUAL "")
  set(release_time "$ENV{SOURCE_DATE_EPOCH}")
endif()
if(release_time STREQUAL "")
  execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE release_time OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_failed ERROR_QUIET)
  if(git_failed OR NOT release_time MATCHES "^[0-9]+$")
    set(release_time 946684800)
  endif()
endif()
# The archive writer gives every entry this time as its modification, access
# and change time. (Its MTIME option sets only the first: the others would be
# the staged files' own.) The entries also carry the builder's user and group
# ids, which CMake's writer cannot leave out: builds by one user match.
set(ENV{SOURCE_DATE_EPOCH} "${release_time}")

set(name Vornik-${VERSION})
set(stage "${STAGE_DIR}/${name}")
# Only this release's folder stays: scripts/release.sh finds it by its name.
file(GLOB earlier "${STAGE_DIR}/*")
if(earlier)
  file(REMOVE_RECURSE ${earlier})
endif()
file(MAKE_DIRECTORY "${stage}")

file(COPY_FILE "${EXE}" "${stage}/Vornik.exe")
# For Notepad: UTF-8 with a byte-order mark, Windows line ends. (configure_file
# would drop the mark.)
file(READ "${SOURCE_DIR}/docs/windows-readme.txt" readme)
string(ASCII 239 187 191 bom)
file(CONFIGURE OUTPUT "${stage}/README.txt" CONTENT "${bom}${readme}" @ONLY NEWLINE_STYLE CRLF)
configure_file("${SOURCE_DIR}/LICENSE" "${stage}/LICENSE" @ONLY NEWLINE_STYLE CRLF)

set(sums "")
foreach(file Vornik.exe README.txt LICENSE)
  file(SHA256 "${stage}/${file}" hash)
  string(APPEND sums "${hash}  ${file}\r\n")
endforeach()
file(WRITE "${stage}/SHA256SUMS" "${sums}")

set(files Vornik.exe README.txt LICENSE SHA256SUMS)
list(TRANSFORM files PREPEND "${name}/" OUTPUT_VARIABLE entries)
foreach(entry IN LISTS entries)
  file(CHMOD "${STAGE_DIR}/${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
get_filename_component(zip_dir "${ZIP}" DIRECTORY)
file(MAKE_DIRECTORY "${zip_dir}")
file(REMOVE "${ZIP}")
# The entries' names are their paths from the current folder: run in STAGE_DIR.
# No folder entries.
file(ARCHIVE_CREATE OUTPUT "${ZIP}" PATHS ${entries} FORMAT zip)
