# Read by cpack before it installs and packs, for every package: the one
# time stamp (cmake/epoch.cmake) for everything that writes one from here
# on: strip (PE time stamps), the archives' entry times, the .deb's members.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_WURLO_SOURCE_DATE_EPOCH}")
endif()
