# What every package shares, whichever generator makes it: the one time
# stamp, the staged files stamped (and on Windows signed) before packing,
# and SHA256SUMS beside the packages.
set(CPACK_WURLO_SOURCE_DATE_EPOCH "${WURLO_SOURCE_DATE_EPOCH}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/cpack-staged.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/cpack-checksums.cmake")
