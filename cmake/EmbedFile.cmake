# Writes a C++ source that holds a file's bytes, so that a program carries
# the file in itself (the panel font):
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=kName -DNAMESPACE=ns -P EmbedFile.cmake
# The source defines `const unsigned char NAME[]` and `NAME_SIZE` in the
# namespace; the bytes go in as string literals, which compilers read far
# faster than a list of numbers.
foreach(var INPUT OUTPUT NAME NAMESPACE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedFile.cmake needs -D${var}=...")
  endif()
endforeach()
file(SIZE "${INPUT}" size)
file(READ "${INPUT}" hex HEX)
# 64 bytes a line, each as \xNN.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
get_filename_component(input_name "${INPUT}" NAME)
set(out "// ${input_name}, embedded by EmbedFile.cmake. Do not edit.\n")
string(APPEND out "#include <cstddef>\n\nnamespace ${NAMESPACE} {\n\n")
string(APPEND out "extern const unsigned char ${NAME}[];\nextern const std::size_t ${NAME}_SIZE;\n")
string(APPEND out "const std::size_t ${NAME}_SIZE = ${size};\n")
string(APPEND out "alignas(16) const unsigned char ${NAME}[${size} + 1] =\n")
string(REPEAT "\\\\x.." 64 line)
string(REGEX REPLACE "(${line})" "\\1\"\n    \"" lines "${escaped}")
string(APPEND out "    \"${lines}\";\n\n}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}.new" "${out}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
