# Run by CPack after it has written the package: adds the Built-Using field for the statically
# linked libraries in CPACK_REBARCALC_STATIC_LIBRARIES and rebuilds the package with dpkg-deb.

set(built_using "")
foreach(library IN LISTS CPACK_REBARCALC_STATIC_LIBRARIES)
  file(REAL_PATH ${library} library)
  # "libmpfr-dev:amd64: /usr/lib/x86_64-linux-gnu/libmpfr.a". The owner comes with its architecture,
  # so the next query names this one copy even where another architecture's is installed beside it.
  execute_process(COMMAND dpkg-query -S ${library}
                  OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR NOT owner MATCHES "^([^ ,]+): ")
    message(FATAL_ERROR "${library} belongs to no Debian package, so the package cannot name its "
                        "source in Built-Using; build with the library from its -dev package")
  endif()
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package} (= \${source:Version})" ${CMAKE_MATCH_1}
                  OUTPUT_VARIABLE source COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND built_using "${source}")
endforeach()
list(REMOVE_DUPLICATES built_using)
list(SORT built_using)
list(JOIN built_using ", " built_using)

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  # CPack ends the control file with an empty line, which would start a second paragraph.
  file(READ ${tree}/DEBIAN/control control)
  string(STRIP "${control}" control)
  file(WRITE ${tree}/DEBIAN/control "${control}\nBuilt-Using: ${built_using}\n")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
  message(STATUS "Built-Using: ${built_using}")
endforeach()
