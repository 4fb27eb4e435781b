# What `cmake --install` puts where, and the Debian package cpack makes of it.
# The window module goes where the executable looks for it relative to its
# own folder (linux/window/window_module.cpp), so any prefix works.
install(TARGETS vgaview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vgaview_window vgaview_window_sdl LIBRARY DESTINATION ${VGAVIEW_MODULE_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/samples/train.tga DESTINATION ${CMAKE_INSTALL_DATADIR}/vgaview)
if(TARGET vgaview_com)
  install(FILES ${PROJECT_BINARY_DIR}/VGAVIEW.COM DESTINATION ${CMAKE_INSTALL_DATADIR}/vgaview)
endif()
configure_file(${PROJECT_SOURCE_DIR}/man/vgaview.1.in ${PROJECT_BINARY_DIR}/vgaview.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vgaview.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME vgaview)
set(CPACK_PACKAGE_VENDOR "vgaview")
set(CPACK_PACKAGE_CONTACT "vgaview developers <vgaview@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS/VGA picture viewer on an emulated PC")
set(CPACK_PACKAGE_DESCRIPTION
  "Shows a 320 x 200, 24-bit TGA picture as the DOS program VGAVIEW.COM does, in\n VGA mode 13h with a 3-3-2 palette, in a window, in the terminal or headless.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# Written out, not by dpkg-shlibdeps: it would make the window module's SDL2
# a hard dependency, while the window is optional. tests/package_test.sh
# holds this list to what the installed files are linked with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libpng16-16 (>= 1.6.2), zlib1g (>= 1:1.2.0)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0 (>= 2.0.18), libx11-6, libstdc++6 (>= 12), libgcc-s1")
set(CPACK_GENERATOR DEB)
include(CPack)
