# What the two Windows toolchain files share (mingw-i686.cmake and
# mingw-x86_64.cmake set CMAKE_SYSTEM_PROCESSOR and QUORLEX_MINGW_TRIPLE and
# include this): Debian's mingw-w64 for that triple.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread flavour; winpthread is linked statically, so the DLL
# needs no run-time library beyond the system's.
find_program(CMAKE_CXX_COMPILER NAMES ${QUORLEX_MINGW_TRIPLE}-g++-posix ${QUORLEX_MINGW_TRIPLE}-g++
             REQUIRED)
# C for the libraries that the Windows host builds from source.
find_program(CMAKE_C_COMPILER NAMES ${QUORLEX_MINGW_TRIPLE}-gcc-posix ${QUORLEX_MINGW_TRIPLE}-gcc)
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
