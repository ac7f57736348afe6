# FreeType and libpng for the Windows host, cross-built from Debian's own
# source packages (the versions that the native build links), so that
# modhost.exe draws panel text and writes PNG files with the same code as
# the native modhost. Debian ships neither for mingw-w64; zlib it does
# (libz-mingw-w64-dev). scripts/install-deps.sh unpacks the sources into
# QUORLEX_WINDOWS_SOURCES with `apt-get source`.
#
# Defines QUORLEX_WINDOWS_PANEL_LIBRARIES (found or not) and, when found, the
# targets Freetype::Freetype and PNG::PNG as find_package would.
include(ExternalProject)

set(QUORLEX_WINDOWS_SOURCES /usr/local/src/quorlex-windows-sources CACHE PATH
    "Where Debian's freetype and libpng1.6 source packages are unpacked")
file(GLOB freetype_source LIST_DIRECTORIES true ${QUORLEX_WINDOWS_SOURCES}/freetype-2*)
file(GLOB png_source LIST_DIRECTORIES true ${QUORLEX_WINDOWS_SOURCES}/libpng1.6-*)
find_library(QUORLEX_WINDOWS_ZLIB NAMES libz.a)
find_path(QUORLEX_WINDOWS_ZLIB_INCLUDE zlib.h)

set(QUORLEX_WINDOWS_PANEL_LIBRARIES OFF)
if(NOT freetype_source OR NOT png_source OR NOT QUORLEX_WINDOWS_ZLIB OR
   NOT QUORLEX_WINDOWS_ZLIB_INCLUDE)
  message(WARNING "The sources of FreeType and libpng (in ${QUORLEX_WINDOWS_SOURCES}) or zlib "
                  "for mingw-w64 are missing: this modhost.exe draws no panel text and writes no "
                  "PNG files. Run scripts/install-deps.sh (as root).")
  return()
endif()
list(GET freetype_source 0 freetype_source)
list(GET png_source 0 png_source)
set(QUORLEX_WINDOWS_PANEL_LIBRARIES ON)

set(prefix ${PROJECT_BINARY_DIR}/windows-panel-libraries)
set(common_args
  -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX=${prefix}
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  -DBUILD_SHARED_LIBS=OFF)

set(zlib_args -DZLIB_LIBRARY=${QUORLEX_WINDOWS_ZLIB} -DZLIB_INCLUDE_DIR=${QUORLEX_WINDOWS_ZLIB_INCLUDE})

# zlib as in the native build (FreeType's own copy would clash with it);
# none of the rest, which a TrueType font does not use: bzip2, PNG glyphs,
# shaping, WOFF2.
ExternalProject_Add(windows_freetype
  SOURCE_DIR ${freetype_source}
  BINARY_DIR ${PROJECT_BINARY_DIR}/windows-freetype
  CMAKE_ARGS ${common_args} ${zlib_args}
             -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
             -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  BUILD_BYPRODUCTS ${prefix}/lib/libfreetype.a)

ExternalProject_Add(windows_png
  SOURCE_DIR ${png_source}
  BINARY_DIR ${PROJECT_BINARY_DIR}/windows-png
  CMAKE_ARGS ${common_args}
             -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
             ${zlib_args}
  BUILD_BYPRODUCTS ${prefix}/lib/libpng16.a)

# The include folders must exist when the targets are defined.
file(MAKE_DIRECTORY ${prefix}/include/freetype2)

add_library(Freetype::Freetype STATIC IMPORTED GLOBAL)
set_target_properties(Freetype::Freetype PROPERTIES
  IMPORTED_LOCATION ${prefix}/lib/libfreetype.a
  INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include/freetype2
  INTERFACE_LINK_LIBRARIES ${QUORLEX_WINDOWS_ZLIB})
add_dependencies(Freetype::Freetype windows_freetype)

add_library(PNG::PNG STATIC IMPORTED GLOBAL)
set_target_properties(PNG::PNG PROPERTIES
  IMPORTED_LOCATION ${prefix}/lib/libpng16.a
  INTERFACE_INCLUDE_DIRECTORIES "${prefix}/include;${QUORLEX_WINDOWS_ZLIB_INCLUDE}"
  INTERFACE_LINK_LIBRARIES ${QUORLEX_WINDOWS_ZLIB})
add_dependencies(PNG::PNG windows_png)
