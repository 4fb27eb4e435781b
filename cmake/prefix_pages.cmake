# The files that name where vgaview is installed: the man page (FILES,
# EXAMPLES) and the desktop entry (Exec). Made for the prefix the build is
# configured with (build/vgaview.1), and made again at install time for the
# prefix installed to, which `cmake --install --prefix` may change.
#
# VgaviewManPage(OUTPUT PREFIX): the page for PREFIX, gzipped when OUTPUT ends
# in .gz (as Debian ships pages: gzip -9n, no name or time in the header).
# Reads VGAVIEW_SOURCE_DIR, PROJECT_VERSION, VGAVIEW_DATA_SUBDIR and
# VGAVIEW_MODULE_SUBDIR (relative to the prefix). Its date is the commit's
# (cmake/source_date_epoch.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)

# A path as roff text: a backslash is \e, a hyphen a minus, so that the
# path can be copied from the page.
function(VgaviewRoffPath path out)
  string(REPLACE "\\" "\\e" path "${path}")
  string(REPLACE "-" "\\-" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

function(VgaviewManPage output prefix)
  VgaviewRoffPath("${prefix}/${VGAVIEW_DATA_SUBDIR}" VGAVIEW_DATA_DIR)
  VgaviewRoffPath("${prefix}/${VGAVIEW_MODULE_SUBDIR}" VGAVIEW_MODULE_DIR)
  VgaviewSourceDate(${VGAVIEW_SOURCE_DIR} VGAVIEW_DATE)
  string(REGEX REPLACE "\\.gz$" "" page "${output}")
  configure_file(${VGAVIEW_SOURCE_DIR}/man/vgaview.1.in ${page} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  if(NOT page STREQUAL output)
    execute_process(COMMAND gzip -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endfunction()

# A value of the desktop entry's Exec: the executable's full path, quoted as
# a desktop entry's Exec key wants it, then escaped as a string value.
function(VgaviewDesktopExec path out)
  foreach(special "\\" "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" path "${path}")
  endforeach()
  string(REPLACE "\\" "\\\\" path "${path}")
  string(REPLACE "%" "%%" path "${path}")
  set(${out} "\"${path}\"" PARENT_SCOPE)
endfunction()

# VgaviewDesktopEntry(OUTPUT PREFIX): the desktop entry for PREFIX. Reads
# VGAVIEW_SOURCE_DIR and VGAVIEW_BIN_SUBDIR.
function(VgaviewDesktopEntry output prefix)
  VgaviewDesktopExec("${prefix}/${VGAVIEW_BIN_SUBDIR}/vgaview" VGAVIEW_EXEC)
  configure_file(${VGAVIEW_SOURCE_DIR}/packaging/vgaview.desktop.in ${output} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# mkdir -p, each folder it makes 0755 whatever the umask, as Debian wants a
# package's folders.
function(VgaviewMakeDirectory dir)
  if(NOT IS_DIRECTORY "${dir}")
    get_filename_component(parent "${dir}" DIRECTORY)
    VgaviewMakeDirectory("${parent}")
    file(MAKE_DIRECTORY "${dir}")
    file(CHMOD "${dir}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endfunction()

# At install time: Maker(FILE PREFIX) writes PATH, relative to the prefix
# installed to, straight into its place (under DESTDIR when set), so that
# an install writes nothing into the build tree; listed in the install's
# manifest as file(INSTALL) lists what it installs.
macro(VgaviewInstallMade maker path)
  set(made "${CMAKE_INSTALL_PREFIX}/${path}")
  message(STATUS "Installing: $ENV{DESTDIR}${made}")
  get_filename_component(folder "$ENV{DESTDIR}${made}" DIRECTORY)
  VgaviewMakeDirectory("${folder}")
  cmake_language(CALL ${maker} "$ENV{DESTDIR}${made}" "${CMAKE_INSTALL_PREFIX}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${made}")
endmacro()
