# Run by cpack once the files are staged and stripped, before it packs them.
# On Windows, wurlo.exe is signed here when a certificate is given
# (dist/windows/sign.sh). Then every staged file and folder gets the modes
# of a umask of 022 and the one time stamp: the packages store the modes
# the disk has, and install() makes folders under the builder's umask; the
# archives take their times from SOURCE_DATE_EPOCH, but the installer stores
# each file's own.
if(CPACK_WURLO_SIGN_SCRIPT AND NOT "$ENV{WURLO_SIGN_PFX}" STREQUAL "")
  file(GLOB_RECURSE programs "${CPACK_TEMPORARY_DIRECTORY}/*.exe")
  foreach(program IN LISTS programs)
    execute_process(COMMAND bash "${CPACK_WURLO_SIGN_SCRIPT}" "${program}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
# Readable for all, never writable but by the owner; executable where the
# owner's is.
execute_process(COMMAND chmod -R u+rwX,go=u-w "${CPACK_TEMPORARY_DIRECTORY}" COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
execute_process(COMMAND touch --no-dereference -d "@$ENV{SOURCE_DATE_EPOCH}" ${staged}
                        "${CPACK_TEMPORARY_DIRECTORY}"
                COMMAND_ERROR_IS_FATAL ANY)
