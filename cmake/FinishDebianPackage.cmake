# Run by CPack after it has written the package: rebuilds it with dpkg-deb, so that the same build
# gives the same bytes at any time and for any user, and adds the Built-Using field for the
# statically linked libraries in CPACK_REBARCALC_STATIC_LIBRARIES.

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

# dpkg-deb dates the archive's members at SOURCE_DATE_EPOCH, sorts the files and (with
# --root-owner-group) names no user; the files' own times and permissions are set here, the times
# to the source's, the permissions to what they would be under the usual umask.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_REBARCALC_SOURCE_DATE_EPOCH})
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  if(built_using)
    # CPack ends the control file with an empty line, which would start a second paragraph.
    file(READ ${tree}/DEBIAN/control control)
    string(STRIP "${control}" control)
    file(WRITE ${tree}/DEBIAN/control "${control}\nBuilt-Using: ${built_using}\n")
    message(STATUS "Built-Using: ${built_using}")
  endif()
  execute_process(COMMAND chmod -R u=rwX,go=rX ${tree} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND find ${tree} -exec touch -h -d @${CPACK_REBARCALC_SOURCE_DATE_EPOCH} {} +
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
