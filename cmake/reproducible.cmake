# The same bytes from any folder: the compilers write the source and build
# folders' paths into debug information, __FILE__ and link-time
# optimisation's units as the build's own names, the source folder "." and
# the build folder "build" (checked last, so it wins for a build inside the
# source). At link time too, where link-time optimisation compiles again.
# The times are the commit's (cmake/source_date_epoch.cmake).
set(VGAVIEW_PREFIX_MAPS
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
add_compile_options(${VGAVIEW_PREFIX_MAPS})
add_link_options(${VGAVIEW_PREFIX_MAPS})
