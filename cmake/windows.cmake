# The Windows build, cross-compiled with MinGW-w64 against Qt for Windows
# (scripts/windows.sh sets it up).

# MinGW's runtime DLLs, which every program built here needs beside it.
set(WURLO_RUNTIME_DLLS "")
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  get_filename_component(path "${path}" REALPATH)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${dll} not found beside ${CMAKE_CXX_COMPILER}")
  endif()
  list(APPEND WURLO_RUNTIME_DLLS "${path}")
endforeach()

# Where the Qt DLLs and plug-ins lie.
get_filename_component(WURLO_QT_PREFIX "${Qt6_DIR}/../../.." REALPATH)

if(CMAKE_CROSSCOMPILING AND WURLO_TESTS)
  # GoogleTest for Windows: built here from Debian's sources with the cross
  # compiler, as no build of it for Windows comes with the system. It names
  # its targets GTest::gtest and GTest::gtest_main, as the installed one does.
  set(WURLO_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${WURLO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set_target_properties(gtest gtest_main PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

  # The tests run under Wine, each program in a copy of a Wine prefix made
  # once for this build: making one takes Wine a quarter of a minute.
  set(WURLO_WINE_TEMPLATE "${CMAKE_BINARY_DIR}/wine-template")
  set(runtime_dirs "")
  foreach(dll IN LISTS WURLO_RUNTIME_DLLS)
    get_filename_component(dir "${dll}" DIRECTORY)
    list(APPEND runtime_dirs "${dir}")
  endforeach()
  list(REMOVE_DUPLICATES runtime_dirs)
  string(REPLACE ";" ":" runtime_dirs "${runtime_dirs}")
  find_program(BASH bash REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${BASH} ${PROJECT_SOURCE_DIR}/tests/windows/wine-run.sh ${WURLO_WINE_TEMPLATE} ${WURLO_QT_PREFIX}
      ${runtime_dirs} --)
  add_custom_command(
    OUTPUT "${WURLO_WINE_TEMPLATE}/.ready"
    COMMAND ${BASH} ${PROJECT_SOURCE_DIR}/tests/windows/wine-prefix.sh "${WURLO_WINE_TEMPLATE}"
    DEPENDS ${PROJECT_SOURCE_DIR}/tests/windows/wine-prefix.sh
    COMMENT "Making the Wine prefix the tests start from"
    VERBATIM)
  add_custom_target(wine_prefix ALL DEPENDS "${WURLO_WINE_TEMPLATE}/.ready")
endif()

# Qt's widget headers, and GoogleTest's for a test, compiled once for each
# target that uses them: a Windows build starts from nothing in the test
# command, and reading these headers is a third of what compiling a file of
# the game or its tests costs.
#   wurlo_precompile_headers(TARGET... [TESTS])
function(wurlo_precompile_headers)
  cmake_parse_arguments(PARSE_ARGV 0 arg "TESTS" "" "")
  foreach(target IN LISTS arg_UNPARSED_ARGUMENTS)
    target_precompile_headers(${target} PRIVATE <QApplication> <QDialog> <QImage> <QLabel> <QPainter>
                              <QPushButton> <QString> <functional> <memory> <optional>)
    if(arg_TESTS)
      target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
    endif()
  endforeach()
endfunction()
