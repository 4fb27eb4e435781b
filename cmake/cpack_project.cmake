# Read by cpack before it packages (CPACK_PROJECT_CONFIG_FILE): the .deb's
# times are SOURCE_DATE_EPOCH's, which CPack's DEB generator honours (and
# then writes its gzip headers with none); unset, the commit's.
include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  VgaviewSourceDateEpoch(${CPACK_VGAVIEW_SOURCE_DIR} epoch)
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
