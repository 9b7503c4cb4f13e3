# Read by cpack for each generator: the time stamp of everything packed; the
# installer named apart from the zip and, when a certificate is given
# (WURLO_SIGN_PFX), signed together with its uninstaller as makensis writes
# them (dist/windows/sign.sh).
include("${CMAKE_CURRENT_LIST_DIR}/../cpack-project.cmake")
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
if(CPACK_GENERATOR STREQUAL "NSIS" AND NOT "$ENV{WURLO_SIGN_PFX}" STREQUAL "")
  set(CPACK_WURLO_NSIS_SIGN "!finalize 'bash \"${CPACK_WURLO_SIGN_SCRIPT}\" \"%1\"'
!uninstfinalize 'bash \"${CPACK_WURLO_SIGN_SCRIPT}\" \"%1\"'")
endif()
