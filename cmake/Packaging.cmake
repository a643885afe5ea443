# The Debian package (`make package`, or cpack in the build directory): the installed files of the
# build, with the dependencies dpkg-shlibdeps finds in the program.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rebarcalc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The rebarcalc developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for the reinforcing bars laid in masonry")
# CPack indents the lines and marks the empty one as Debian's control format asks.
set(CPACK_PACKAGE_DESCRIPTION [[
A small desktop calculator for the reinforcing bars laid in masonry. Enter
the length of one bar, the length of the masonry run and the spacing between
bars in millimetres, and pick the bar diameter from the 14 standard sizes
between 6 and 40 mm (class AIII).

The window shows the number of bars and their total weight for three ways of
rounding the count, the weight of one bar and the mass per metre of the
chosen diameter. The interface is in Russian.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The rebarcalc developers <maintainers@rebarcalc.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://rebarcalc.org/")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the program links come from dpkg-shlibdeps. Qt finds its Wayland platform plugin
# only at run time, so that one is named here: without it a Wayland desktop runs the program through
# XWayland. The window was laid out for DejaVu Sans Condensed; without it the layout rescales.
# Without Qt's translations the text boxes' context menu is in English.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-extra, qt6-translations-l10n")
# The build keeps its debugging information; the package does not.
set(CPACK_STRIP_FILES ON)

# CPack dates the files in the package by the build and writes no Built-Using field; a script run
# after it rebuilds the package dated at the source's time (cmake/Reproducible.cmake), and with that
# field where MPFR and GMP are linked statically (calc/CMakeLists.txt): Debian asks a package that
# embeds another package's code to name its source there. The script looks the archives' packages up
# when the package is built, so the versions are those actually linked.
set(CPACK_REBARCALC_SOURCE_DATE_EPOCH ${REBARCALC_SOURCE_DATE_EPOCH})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/FinishDebianPackage.cmake)
if(MPFR_STATIC_LIBRARY AND GMP_STATIC_LIBRARY)
  set(CPACK_REBARCALC_STATIC_LIBRARIES ${MPFR_STATIC_LIBRARY} ${GMP_STATIC_LIBRARY})
endif()

# The copyright file in Debian's machine-readable format, with the licence text taken from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE mit_text)
string(REGEX REPLACE "^[^\n]*\n+Copyright[^\n]*\n+" "" mit_text "${mit_text}")
string(STRIP "${mit_text}" mit_text)
string(REPLACE "\n\n" "\n.\n" mit_text "${mit_text}")
string(REPLACE "\n" "\n " REBARCALC_MIT_TEXT " ${mit_text}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)

# Debian keeps every package's change log compressed with gzip -9 and without a time stamp (-n), so
# that the same log gives the same bytes.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
                   COMMAND sh -c "gzip -9n < '${CMAKE_CURRENT_LIST_DIR}/debian/changelog' > '${PROJECT_BINARY_DIR}/debian/changelog.gz'"
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
                   VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)

install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What lintian reports and is so by design, each with its reason.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME rebarcalc)

include(CPack)
