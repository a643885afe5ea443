# The browser build (make web), compiled with Emscripten: the window description, the page's module
# and site (web/), the digits test and the page's tests in Chromium; BM_Calculate for the browser
# (bench/web/, make web-bench), built only on request. The page's tests play the scenario table and
# read the window's description that the native build writes (tests/web/).
add_subdirectory(form)
add_subdirectory(web)
add_subdirectory(bench/web)
if(REBARCALC_TEST)
  add_subdirectory(tests/digits)
  add_subdirectory(tests/web)
endif()
