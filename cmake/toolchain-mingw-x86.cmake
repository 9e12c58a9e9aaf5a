# Cross build for 32-bit Windows with Debian's mingw-w64 (posix thread model).
# The shipped program: it runs on 32-bit and 64-bit Windows alike. Test
# programs run under Wine through CTest's emulator hook (32-bit Wine).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

# SSE2 arithmetic, as on 64-bit: the x87 unit's wider intermediate results
# would round some reals twice. Windows 7 has required SSE2 since its 2018
# updates, and every later Windows does.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
# Up to 4 GB of address space under 64-bit Windows instead of 2 GB.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--large-address-aware")

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine runs the tests; a build of the library alone needs none.
find_program(SE2ARC_WINE NAMES wine)
if(SE2ARC_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SE2ARC_WINE})
endif()
