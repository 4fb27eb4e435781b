# vgaview.exe cross-compiled by Debian's mingw-w64 (the windows preset, and
# the default build's nested one): 64-bit, the posix thread model (the
# win32 one has no std::thread), everything linked in so that the .exe
# imports only Windows' own libraries. Its tests run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix) # GoogleTest's build asks for C too
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
find_program(VGAVIEW_WINE wine)
if(VGAVIEW_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VGAVIEW_WINE})
endif()
