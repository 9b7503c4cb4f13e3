# Run by cpack after it made the .deb: CPack's ar writer gives each member
# of the package (debian-binary, control.tar.gz, data.tar.gz) the mode its
# file got from the builder's umask. Each gets 0644 here, as under a umask
# of 022, so that the package is the same bytes whatever the umask.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
# An ar member's header: name (16), time (12), owner (6), group (6), mode
# (8, octal), size (10, decimal), "`\n"; the data follows, padded to an
# even length. The archive starts with "!<arch>\n".
set(mode "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
file(WRITE "${mode}" "100644  ")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(SIZE "${package}" size)
  set(at 8)
  while(at LESS size)
    file(READ "${package}" header OFFSET ${at} LIMIT 60)
    string(SUBSTRING "${header}" 58 2 end)
    if(NOT end STREQUAL "`\n")
      message(FATAL_ERROR "${package}: no ar member header at byte ${at}")
    endif()
    string(SUBSTRING "${header}" 48 10 length)
    string(STRIP "${length}" length)
    math(EXPR mode_at "${at} + 40")
    execute_process(COMMAND dd "of=${package}" bs=1 seek=${mode_at} conv=notrunc status=none
                    INPUT_FILE "${mode}" COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR at "${at} + 60 + ${length} + ${length} % 2")
  endwhile()
endforeach()
file(REMOVE "${mode}")
