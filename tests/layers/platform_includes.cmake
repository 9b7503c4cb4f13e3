# The platform layer stands in for the toolkit and the system: it knows
# nothing of the game. Every quoted include under ui/platform/ names a file of
# ui/platform/ itself; the game hands the layer its pictures and sounds.
#   cmake -DSOURCE_DIR=<repository> -P platform_includes.cmake
file(GLOB_RECURSE sources LIST_DIRECTORIES false "${SOURCE_DIR}/ui/platform/*")
if(NOT sources)
  message(FATAL_ERROR "no sources under ${SOURCE_DIR}/ui/platform")
endif()
set(wrong "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "\"ui/platform/")
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
      string(APPEND wrong "\n  ${name}: ${line}")
    endif()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "the platform layer includes the game's own headers:${wrong}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files of ui/platform include only ui/platform")
