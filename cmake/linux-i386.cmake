# The 32-bit Linux build on a 64-bit Debian machine: GCC with -m32 and
# Debian's multiarch i386 libraries (scripts/install-deps.sh installs them).
# Usage: cmake --preset linux32, or -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i386.cmake
#
# CMAKE_SYSTEM_NAME is left alone on purpose: where the kernel runs i386
# programs, CMake does not count the build as a cross build and the tests
# are built and run as in the native build. Where it does not, the build
# still succeeds: it runs none of its own programs (QUORLEX_FOREIGN_PROGRAMS:
# generated files come from programs built for this machine, and the tests
# list themselves only when ctest runs them).
set(QUORLEX_FOREIGN_PROGRAMS ON)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")

# Libraries and package files from lib/i386-linux-gnu, never the 64-bit ones.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")
