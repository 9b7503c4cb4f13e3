# Run by cpack after it made the zip: the zip made again from the staged
# files with Info-ZIP's zip, so that it is the same wherever it is built.
# CPack's zip lists the files in the order the file system lists the folder
# (on ext4 a hash whose seed differs from disk to disk) and stores the
# builder's user and group ids; this one lists them sorted by name and
# stores neither (-X), nor folder entries (-D), and takes each file's time
# (the one time stamp, given in cpack-staged.cmake) in UTC.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
  return()
endif()
get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
get_filename_component(parent "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
file(GLOB_RECURSE files RELATIVE "${parent}" "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT files)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(REMOVE "${package}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -D -9 -q "${package}" ${files}
                  WORKING_DIRECTORY "${parent}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
