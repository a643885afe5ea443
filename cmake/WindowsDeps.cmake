# GMP and MPFR for the Windows build: cross-built from Debian's source packages into this build
# tree the first time (a few minutes), then reused. pkg-config and find_library look there, and
# never at this machine's own copies. Another build tree may use the libraries one has built: the
# reproducibility test's second build does, to save minutes. That hides nothing: their sources read
# no clock, and their folder, were it to leak, would show in what ships, where the test looks.
set(REBARCALC_WINDOWS_DEPS_DIR ${CMAKE_BINARY_DIR}/deps CACHE PATH "Where GMP and MPFR for Windows are built and kept")
set(WINDOWS_DEPS_DIR ${REBARCALC_WINDOWS_DEPS_DIR})
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-deps.sh windows ${WINDOWS_DEPS_DIR} OUTPUT_QUIET
                RESULT_VARIABLE deps_result)
if(deps_result)
  message(FATAL_ERROR "GMP and MPFR for Windows could not be built (see above)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${WINDOWS_DEPS_DIR}/prefix)
set(ENV{PKG_CONFIG_LIBDIR} ${WINDOWS_DEPS_DIR}/prefix/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
