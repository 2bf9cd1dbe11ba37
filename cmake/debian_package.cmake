# The Debian package: `cpack -G DEB` in the build directory packs what
# `cmake --install` installs, under /usr.
set(CPACK_PACKAGE_NAME tarv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "tarv developers")
# The Maintainer field: a placeholder on a reserved domain until whoever
# builds the package for a distribution names themselves here.
set(TARV_PACKAGE_MAINTAINER "tarv developers <tarv@example.org>"
    CACHE STRING "Maintainer field of the Debian package: name <address>")
set(CPACK_PACKAGE_CONTACT "${TARV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor for the Korvante file-area table TARVREA.DAT")
set(CPACK_PACKAGE_DESCRIPTION
    "tarv pages through the 256-byte area records of a Korvante bulletin-board
host's TARVREA.DAT in a text terminal and writes every change straight back to
the file, record by record, while the host may hold the same file open. It
edits paths, descriptions, security levels and flags, adds, inserts and purges
areas, and can set one area's security level from its command line.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library dependencies are read from the binary where dpkg-dev is
# installed; without it they are named here.
find_program(TARV_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TARV_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()
# Debian keeps manual pages and documents gzipped, and a changelog beside
# them, made from the project's history.
set(CPACK_TARV_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/gzip_manual_pages.cmake
                            ${CMAKE_CURRENT_LIST_DIR}/debian_docs.cmake)

include(CPack)
