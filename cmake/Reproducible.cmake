# Builds anyone can check: one source gives the same bytes in any folder, at any time, for any user,
# so a user can rebuild a release and compare its checksum. What would differ otherwise is the
# folder (in the debug information, whose hash is an ELF file's build id even once stripped, and in
# __FILE__) and the clock (the Windows executable's header, the files' times in the zip, the
# installer and the Debian package).

# The time that stands for this source: SOURCE_DATE_EPOCH when the builder sets it (as Debian's
# tools do), else the last commit's, else the newest Debian change log entry's (a source tree
# without git). Uncommitted changes keep the last commit's time.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(REBARCALC_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
  set(epoch_from "SOURCE_DATE_EPOCH")
else()
  unset(REBARCALC_SOURCE_DATE_EPOCH)
  find_program(GIT git)
  if(GIT)
    # Only this project's own history: a source tree unpacked inside some other repository must not
    # take that one's time.
    execute_process(COMMAND ${GIT} -C ${PROJECT_SOURCE_DIR} rev-parse --show-toplevel
                    OUTPUT_VARIABLE top RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT failed)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${PROJECT_SOURCE_DIR}" source)
    endif()
    if(NOT failed AND top STREQUAL source)
      execute_process(COMMAND ${GIT} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                      OUTPUT_VARIABLE REBARCALC_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      set(epoch_from "the last commit")
    endif()
  endif()
  if(NOT REBARCALC_SOURCE_DATE_EPOCH)
    execute_process(COMMAND dpkg-parsechangelog -l ${PROJECT_SOURCE_DIR}/cmake/debian/changelog -STimestamp
                    OUTPUT_VARIABLE REBARCALC_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(epoch_from "cmake/debian/changelog")
  endif()
endif()
if(NOT REBARCALC_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No time for this source (SOURCE_DATE_EPOCH, git or cmake/debian/changelog): "
                      "'${REBARCALC_SOURCE_DATE_EPOCH}' from ${epoch_from}")
endif()
# In a file that changes only with the time itself, so that what records the time depends on it and
# is made again after a new commit, not only after a change of its inputs.
set(REBARCALC_SOURCE_DATE_FILE ${PROJECT_BINARY_DIR}/source-date-epoch)
file(CONFIGURE OUTPUT ${REBARCALC_SOURCE_DATE_FILE} CONTENT "${REBARCALC_SOURCE_DATE_EPOCH}\n")

# Paths as the source tree names them, whatever folder it is in: "./calc/extended.cpp", and
# "build/..." for generated code (moc's, the resources'). The build tree is usually inside the source
# tree, and the map given last wins.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.;-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")

# Debian's mingw-w64 linker writes SOURCE_DATE_EPOCH, when set, as the executable's link time.
if(WIN32)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${REBARCALC_SOURCE_DATE_EPOCH})
endif()
