# What `cmake --install` puts where, and the Debian package cpack makes of it.
# The window module goes where the executable looks for it relative to its
# own folder (linux/window/window_module.cpp), so any prefix works.
install(TARGETS vgaview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vgaview_window vgaview_window_sdl LIBRARY DESTINATION ${VGAVIEW_MODULE_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/samples/train.tga DESTINATION ${CMAKE_INSTALL_DATADIR}/vgaview)
if(TARGET vgaview_com)
  install(FILES ${PROJECT_BINARY_DIR}/VGAVIEW.COM DESTINATION ${CMAKE_INSTALL_DATADIR}/vgaview)
endif()

# The man page and the desktop entry name installed paths: build/vgaview.1
# for the configured prefix (`man -l build/vgaview.1`), and both made again
# at install time for the prefix installed to.
set(VGAVIEW_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(VGAVIEW_BIN_SUBDIR ${CMAKE_INSTALL_BINDIR})
set(VGAVIEW_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/vgaview)
set(VGAVIEW_MODULE_SUBDIR ${VGAVIEW_MODULE_INSTALL_DIR})
include(${PROJECT_SOURCE_DIR}/cmake/prefix_pages.cmake)
VgaviewManPage(${PROJECT_BINARY_DIR}/vgaview.1 ${CMAKE_INSTALL_PREFIX})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/packaging/vgaview.desktop.in)
install(CODE "
  set(VGAVIEW_SOURCE_DIR [[${PROJECT_SOURCE_DIR}]])
  set(PROJECT_VERSION [[${PROJECT_VERSION}]])
  set(VGAVIEW_BIN_SUBDIR [[${CMAKE_INSTALL_BINDIR}]])
  set(VGAVIEW_DATA_SUBDIR [[${VGAVIEW_DATA_SUBDIR}]])
  set(VGAVIEW_MODULE_SUBDIR [[${VGAVIEW_MODULE_SUBDIR}]])
  include([[${PROJECT_SOURCE_DIR}/cmake/prefix_pages.cmake]])
  VgaviewInstallMade(VgaviewManPage ${CMAKE_INSTALL_MANDIR}/man1/vgaview.1.gz)
  VgaviewInstallMade(VgaviewDesktopEntry ${CMAKE_INSTALL_DATADIR}/applications/vgaview.desktop)
")

# The icon, drawn from the sample picture in the sizes desktops ask for most.
add_executable(make_icon tools/make_icon.cpp)
target_link_libraries(make_icon PRIVATE PNG::PNG)
set(icons "")
foreach(size 32 48 64 128 256)
  set(icon ${PROJECT_BINARY_DIR}/icons/${size}x${size}/vgaview.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
    COMMAND make_icon ${PROJECT_SOURCE_DIR}/samples/train.tga ${size} ${icon}
    DEPENDS make_icon ${PROJECT_SOURCE_DIR}/samples/train.tga VERBATIM)
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${icons})

# What software centres read of it (AppStream), named by its id.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/example.c_seed_2e13d505.vgaview.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Bash completion, where bash-completion loads it from on first use.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/vgaview.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vgaview)

# As a Debian package wants them: the copyright (machine-readable: vgaview's
# licence and the font it embeds) and the changelog gzipped.
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND sh -c "gzip -9nc '${PROJECT_SOURCE_DIR}/packaging/changelog' >'${changelog}'"
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A desktop installing into its own prefix reads the MIME types of the
# entries from the cache; a package leaves it to the system's trigger.
install(CODE "
  find_program(UPDATE_DESKTOP_DATABASE update-desktop-database)
  if(UPDATE_DESKTOP_DATABASE AND \"\$ENV{DESTDIR}\" STREQUAL \"\")
    execute_process(COMMAND \${UPDATE_DESKTOP_DATABASE} -q
      \${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications)
  endif()
")

set(CPACK_PACKAGE_NAME vgaview)
set(CPACK_PACKAGE_VENDOR "vgaview")
# Who answers for the package: a distributor builds with their own.
set(VGAVIEW_MAINTAINER "vgaview maintainers <maintainers@users.noreply.c-seed-2e13d505.example>"
  CACHE STRING "The Debian package's Maintainer")
set(CPACK_PACKAGE_CONTACT "${VGAVIEW_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS/VGA picture viewer on an emulated PC")
set(CPACK_PACKAGE_DESCRIPTION
  "Shows a 320 x 200, 24-bit TGA picture as the DOS program VGAVIEW.COM does, in\n VGA mode 13h with a 3-3-2 palette, in a window, in the terminal or headless.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The same bytes from any folder, at any time, under any umask: the
# commit's time, and the modes normalised (cmake/package_modes.cmake).
set(CPACK_VGAVIEW_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_project.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_modes.cmake)
# Stripped in the package only: the build keeps its debugging symbols.
set(CPACK_STRIP_FILES ON)
# Written out, not by dpkg-shlibdeps: it would make the window module's SDL2
# a hard dependency, while the window is optional. libtinfo is loaded by the
# terminal view (linux/terminal/terminfo_colours.cpp). tests/package_test.sh
# holds this list to what the installed files are linked with and load.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libpng16-16 (>= 1.6.2), zlib1g (>= 1:1.2.0), libtinfo6 (>= 6), libjpeg62-turbo (>= 1:2.0), libgif7 (>= 5.1), libwebp7 (>= 1.2), libwebpdemux2 (>= 1.2)")
# libdecor's plugin draws the title bar of SDL's window where a Wayland
# compositor wants the client to (docs/window.md).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0 (>= 2.0.18), libx11-6, libstdc++6 (>= 12), libgcc-s1, libdecor-0-plugin-1-cairo")
set(CPACK_GENERATOR DEB)
include(CPack)
