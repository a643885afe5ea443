# MPFR for the browser build, on GMP's mini-gmp: cross-built from Debian's source packages the first
# time (a few minutes) into a cache outside any build tree, keyed by the source versions, the
# compiler and the flags, then reused by every build tree and clone on this machine
# (scripts/build-deps.sh).
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(web_cache_home $ENV{XDG_CACHE_HOME})
else()
  set(web_cache_home $ENV{HOME}/.cache)
endif()
set(REBARCALC_WEB_DEPS_CACHE ${web_cache_home}/rebarcalc CACHE PATH
    "Where MPFR for WebAssembly is built and kept, one folder per source version and flags")
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-deps.sh wasm ${REBARCALC_WEB_DEPS_CACHE}
                OUTPUT_VARIABLE web_deps_prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE deps_result)
if(deps_result)
  message(FATAL_ERROR "MPFR for WebAssembly could not be built (see above)")
endif()
add_library(web_mpfr STATIC IMPORTED)
set_target_properties(web_mpfr PROPERTIES IMPORTED_LOCATION ${web_deps_prefix}/lib/libmpfr.a
                                          INTERFACE_INCLUDE_DIRECTORIES ${web_deps_prefix}/include)

# The calculation reports every failure by exception, which Emscripten leaves uncaught unless asked.
# -fexceptions runs through JavaScript: a call that may throw past a destructor leaves WebAssembly
# and comes back. -fwasm-exceptions, WebAssembly's own, needs browsers from 2021 on; it is here to
# be measured against (make web-bench), the site is built with the first.
set(REBARCALC_WEB_EXCEPTIONS -fexceptions CACHE STRING "How exceptions are built: -fexceptions or -fwasm-exceptions")
set_property(CACHE REBARCALC_WEB_EXCEPTIONS PROPERTY STRINGS -fexceptions -fwasm-exceptions)
add_compile_options(${REBARCALC_WEB_EXCEPTIONS})
add_link_options(${REBARCALC_WEB_EXCEPTIONS})
# Emscripten's small allocator rather than its default (dlmalloc): 7.5 KB less of module, 2.9 KB
# gzipped, and no slower at a calculation (make web-bench). Every program of this build links it, so
# the digits test (tests/digits/) computes with the page's very allocator.
add_link_options(-sMALLOC=emmalloc)
# Emscripten's optimising link runs a script that needs Debian's acorn module.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
