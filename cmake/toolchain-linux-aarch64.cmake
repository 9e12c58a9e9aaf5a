# Cross build for 64-bit ARM Linux with Debian's aarch64 cross compiler: the
# library on a processor without SSE2 and with other alignment rules. Test
# programs run under qemu-user emulation through CTest's emulator hook, with
# Debian's arm64 C and C++ runtime installed beside the host's (multiarch):
# the code page conversions need glibc's arm64 gconv modules, which the
# cross compiler's own runtime lacks.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(SE2ARC_QEMU NAMES qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SE2ARC_QEMU})
