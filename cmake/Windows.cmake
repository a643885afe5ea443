# The Windows build, cross-compiled with mingw-w64 (see mingw-w64-x86_64.cmake): calc and its tests,
# the program from win32/, what a Windows user downloads (a zip and an installer), and the tests,
# which run under Wine here.

# Each program is one file that needs nothing beyond Windows' own DLLs: the C++ runtime, libgcc and
# winpthread are linked in, as GMP and MPFR already are. Stripped: Windows' debuggers cannot read
# mingw's DWARF symbols anyway, and the user downloads the program alone.
add_link_options(-static -s)

# add_wine_test(NAME name COMMAND program-or-script [ARGS...] [TIMEOUT seconds] [PREFIX dir])
# A target or an .exe runs under Wine; anything else (a script that calls wine itself) runs as it
# is. Either way it runs in a session of its own (tests/win32/wine-session.sh): the build's
# private Wine prefix, a virtual X server, and no Wine process left afterwards. Wine tests take
# turns on that one prefix; a Wine start costs seconds, so let one program run many cases. A test
# that changes the prefix's settings (its screen density) names a prefix of its own.
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
function(add_wine_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;TIMEOUT;PREFIX" "COMMAND")
  if(NOT arg_PREFIX)
    set(arg_PREFIX ${WINE_PREFIX})
  endif()
  list(POP_FRONT arg_COMMAND program)
  if(TARGET ${program})
    set(program wine $<TARGET_FILE:${program}>)
  elseif(program MATCHES "\\.exe$")
    set(program wine ${program})
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  add_test(NAME ${arg_NAME}
           COMMAND ${PROJECT_SOURCE_DIR}/tests/win32/wine-session.sh ${arg_PREFIX} ${program} ${arg_COMMAND})
  if(arg_PREFIX STREQUAL WINE_PREFIX)
    set(lock wine_prefix)
  else()
    get_filename_component(lock ${arg_PREFIX} NAME)
  endif()
  set_tests_properties(${arg_NAME} PROPERTIES RESOURCE_LOCK ${lock} TIMEOUT ${arg_TIMEOUT})
endfunction()

# GoogleTest from Debian's googletest source, built with the cross compiler; it names its targets
# GTest::gtest and so on, as the installed package does.
set(INSTALL_GTEST OFF)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The window's description, and the calculation's and the description's tests, each as one program
# (their folders register them with add_wine_test here: one Wine start per test case would take
# minutes).
add_subdirectory(form)
add_subdirectory(reference)
add_subdirectory(tests/calc)
add_subdirectory(tests/scenarios)
add_subdirectory(tests/form)

# The program itself, build/windows/rebarcalc.exe, built from the window's shared description.
add_subdirectory(win32)
set_target_properties(rebarcalc PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# Its header holds the source's time: linked again when that changes.
set_property(TARGET rebarcalc APPEND PROPERTY LINK_DEPENDS ${REBARCALC_SOURCE_DATE_FILE})

# What a user downloads: a portable zip and an installer, both built with every `make windows`.
find_program(ZIP zip REQUIRED)
find_program(MAKENSIS makensis REQUIRED)
set(windows_zip ${CMAKE_BINARY_DIR}/rebarcalc-${PROJECT_VERSION}-windows-x64.zip)
set(windows_setup ${CMAKE_BINARY_DIR}/rebarcalc-${PROJECT_VERSION}-setup.exe)
configure_file(LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt COPYONLY)
# The installer names the program by form's title (cmake/FormTexts.cmake).
set(installer_script ${CMAKE_BINARY_DIR}/installer.nsi)
configure_file(cmake/windows/installer.nsi.in ${installer_script} @ONLY)
# Both carry the source's time (cmake/Reproducible.cmake), so a new commit makes them again.
add_custom_command(OUTPUT ${windows_zip} ${windows_setup}
                   COMMAND ${PROJECT_SOURCE_DIR}/cmake/windows/make-downloads.sh ${REBARCALC_SOURCE_DATE_EPOCH}
                           $<TARGET_FILE:rebarcalc> ${CMAKE_BINARY_DIR}/LICENSE.txt ${ZIP} ${windows_zip}
                           ${MAKENSIS} ${installer_script} ${PROJECT_VERSION}
                           ${windows_setup} ${CMAKE_BINARY_DIR}/win32/rebarcalc.ico
                   DEPENDS rebarcalc ${CMAKE_BINARY_DIR}/LICENSE.txt ${REBARCALC_SOURCE_DATE_FILE}
                           ${CMAKE_BINARY_DIR}/win32/rebarcalc.ico
                           ${PROJECT_SOURCE_DIR}/cmake/windows/make-downloads.sh
                           ${installer_script}
                   COMMENT "Portable zip and installer")
add_custom_target(windows_downloads ALL DEPENDS ${windows_zip} ${windows_setup})

# No DLL beyond Windows' own, in what ships and in the test program alike.
add_test(NAME windows.self_contained
         COMMAND ${PROJECT_SOURCE_DIR}/tests/win32/check_imports.sh ${MINGW_TRIPLE}-objdump
                 $<TARGET_FILE:rebarcalc> $<TARGET_FILE:calc_tests>)
add_test(NAME windows.zip
         COMMAND ${PROJECT_SOURCE_DIR}/tests/win32/check_zip.sh ${windows_zip} $<TARGET_FILE:rebarcalc>)
add_wine_test(NAME windows.install
              COMMAND ${PROJECT_SOURCE_DIR}/tests/win32/check_install.sh ${windows_setup} $<TARGET_FILE:rebarcalc>
                      ${CMAKE_BINARY_DIR}/win32/rebarcalc.ico "${form_kTitle}"
              TIMEOUT 600)
# The program's version information, as Explorer shows it, in Russian.
add_test(NAME windows.version_info
         COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/win32/pe_resources.py version
                 $<TARGET_FILE:rebarcalc> 0419 "${form_kTitle}")

# The window driven from outside under Wine: keys, clicks and every control read back.
add_subdirectory(tests/win32)
