# Run by `cmake --install` after the other install rules. Only while CPack
# builds the Debian package (WURLO_DEBIAN_PACKAGE): Debian keeps games in
# /usr/games, and its packages carry a Debian changelog.
if(NOT WURLO_DEBIAN_PACKAGE)
  return()
endif()
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/${WURLO_BINDIR}/wurlo" "${root}/games/wurlo")
file(GLOB left "${root}/${WURLO_BINDIR}/*")
if(NOT left)
  file(REMOVE_RECURSE "${root}/${WURLO_BINDIR}")
endif()
# file(INSTALL) adds DESTDIR itself.
file(INSTALL "${WURLO_CHANGELOG}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${WURLO_DOCDIR}")
