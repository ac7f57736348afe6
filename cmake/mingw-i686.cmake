# Cross build of the 32-bit Windows module with Debian's mingw-w64 for i686.
# Usage: cmake --preset win32, or -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(QUORLEX_MINGW_TRIPLE i686-w64-mingw32)
# The posix thread flavour; winpthread is linked statically, so the DLL
# needs no run-time library beyond the system's.
find_program(CMAKE_CXX_COMPILER NAMES ${QUORLEX_MINGW_TRIPLE}-g++-posix ${QUORLEX_MINGW_TRIPLE}-g++
             REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${QUORLEX_MINGW_TRIPLE}-windres)
find_program(CMAKE_OBJDUMP NAMES ${QUORLEX_MINGW_TRIPLE}-objdump)
find_program(CMAKE_STRIP NAMES ${QUORLEX_MINGW_TRIPLE}-strip)

set(CMAKE_FIND_ROOT_PATH /usr/${QUORLEX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained and reproducible programs (the loader test, the Windows
# host): the C and C++ run-time support is linked in and the linker writes
# no time stamp. The module sets the same for itself (plugin/CMakeLists.txt).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
