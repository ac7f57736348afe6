# Turns the logo's binary PPM (P6, 100 x 200, maxval 255) into C++ constant
# data: the 60,000-byte RGB pixel stream cut into chunks of 8192 bytes, the
# last one holding the remainder. Runs as a script (cmake -P) so that it
# works on the build machine whatever the target.
#
#   cmake -DINPUT=logo.ppm -DOUTPUT=logo_pixels.cpp -P EmbedLogo.cmake

set(width 100)
set(height 200)
set(chunk_size 8192)
set(chunk_count 8)
set(header "P6\n${width} ${height}\n255\n")
string(LENGTH "${header}" header_length)
math(EXPR pixel_bytes "${width} * ${height} * 3")

if(NOT DEFINED INPUT OR NOT DEFINED OUTPUT)
  message(FATAL_ERROR "EmbedLogo.cmake needs -DINPUT=<ppm> and -DOUTPUT=<cpp>")
endif()

file(READ "${INPUT}" found_header LIMIT ${header_length})
if(NOT found_header STREQUAL header)
  message(FATAL_ERROR "${INPUT}: expected a binary PPM of ${width} x ${height} with maxval 255 "
                      "and a plain three-line header")
endif()
file(SIZE "${INPUT}" file_size)
math(EXPR expected_size "${header_length} + ${pixel_bytes}")
if(NOT file_size EQUAL expected_size)
  message(FATAL_ERROR "${INPUT}: ${file_size} bytes, expected ${expected_size}")
endif()

file(READ "${INPUT}" pixels OFFSET ${header_length} HEX)
# CMake's regular expressions have no counted repetition: 24 bytes a line.
string(REPEAT "0x..," 24 line_pattern)
get_filename_component(input_name "${INPUT}" NAME)

set(out "// Generated from ${input_name} by EmbedLogo.cmake. Do not edit.\n")
string(APPEND out "#include \"about/logo_pixels.h\"\n\nnamespace quorlex {\n")
math(EXPR last_chunk "${chunk_count} - 1")
foreach(chunk RANGE ${last_chunk})
  math(EXPR first "${chunk} * ${chunk_size}")
  math(EXPR length "${pixel_bytes} - ${first}")
  if(length GREATER chunk_size)
    set(length ${chunk_size})
  endif()
  math(EXPR hex_first "${first} * 2")
  math(EXPR hex_length "${length} * 2")
  string(SUBSTRING "${pixels}" ${hex_first} ${hex_length} hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(${line_pattern})" "\\1\n    " bytes "${bytes}")
  math(EXPR number "${chunk} + 1")
  string(APPEND out "\nconst std::uint8_t logoChunk${number}[${length}] = {\n    ${bytes}\n};\n")
endforeach()
string(APPEND out "\n}  // namespace quorlex\n")

# Rewrite only on change, so that dependants are not rebuilt needlessly.
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${out}" @ONLY)
