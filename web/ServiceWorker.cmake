# Writes the site's service worker (sw.js) from its template: the list of every file of the site
# and a digest of their contents, so that the worker changes whenever any file does.
# cmake -DSITE=DIR -DTEMPLATE=FILE -P ServiceWorker.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(listed "\"./\"")
set(contents "")
foreach(f IN LISTS files)
  string(APPEND listed ", \"${f}\"")
  file(SHA256 ${SITE}/${f} digest)
  string(APPEND contents "${f} ${digest}\n")
endforeach()
string(SHA256 all "${contents}")
string(SUBSTRING ${all} 0 16 DIGEST)
set(FILES ${listed})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
