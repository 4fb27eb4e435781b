# vgaview.exe, built by mingw-w64 in a CMake build of its own, cross-compiled
# (cmake/mingw-w64-x86_64.cmake), into build/windows/: configured and built
# as a step of this build, its tests run under wine by this build's CTest.
# Not in the sanitizers' and the fuzzer's builds: they have nothing to add
# to it.
if(VGAVIEW_WINDOWS_PROGRAM STREQUAL "OFF" OR NOT VGAVIEW_LINUX_HOST OR VGAVIEW_SANITIZERS
    OR VGAVIEW_FUZZER)
  return()
endif()
find_program(MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(MINGW_RC x86_64-w64-mingw32-windres)
if(NOT MINGW_CXX OR NOT MINGW_RC)
  skip_part(${VGAVIEW_WINDOWS_PROGRAM} "vgaview.exe" "no x86_64-w64-mingw32-g++-posix"
    "g++-mingw-w64-x86-64")
  return()
endif()
# Its tests with this build's: the setting as the tests' CMakeLists reads it.
option(BUILD_TESTING "Build the tests" ON)
include(ExternalProject)
set(VGAVIEW_WINDOWS_BUILD ${PROJECT_BINARY_DIR}/windows)
# Its zip holds VGAVIEW.COM too, where this build makes it.
set(com_file "")
set(com_target "")
if(TARGET vgaview_com)
  set(com_file ${PROJECT_BINARY_DIR}/VGAVIEW.COM)
  set(com_target vgaview_com)
endif()
# The window's icon, as the Linux window's is drawn.
set(icon_source "")
set(icon_target "")
if(TARGET window_parts)
  set(icon_source ${PROJECT_BINARY_DIR}/linux/window/window_icon.cpp)
  set(icon_target window_parts)
endif()
ExternalProject_Add(windows_program
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${VGAVIEW_WINDOWS_BUILD}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
             -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DBUILD_TESTING=${BUILD_TESTING}
             -DVGAVIEW_COM_FILE=${com_file} -DVGAVIEW_WINDOW_ICON_SOURCE=${icon_source}
  DEPENDS ${com_target} ${icon_target}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)
