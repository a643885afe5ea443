# GMP and MPFR for the Windows build: cross-built from Debian's source packages into this build
# tree the first time (a few minutes), then reused. pkg-config and find_library look there, and
# never at this machine's own copies.
set(WINDOWS_DEPS_DIR ${CMAKE_BINARY_DIR}/deps)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-windows-deps.sh ${WINDOWS_DEPS_DIR}
                RESULT_VARIABLE deps_result)
if(deps_result)
  message(FATAL_ERROR "GMP and MPFR for Windows could not be built (see above)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${WINDOWS_DEPS_DIR}/prefix)
set(ENV{PKG_CONFIG_LIBDIR} ${WINDOWS_DEPS_DIR}/prefix/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
