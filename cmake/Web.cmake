# The browser build (make web), compiled with Emscripten: the window description, the page's module
# and site (web/), and the digits test.
add_subdirectory(form)
add_subdirectory(web)
if(REBARCALC_TEST)
  add_subdirectory(tests/digits)
endif()
