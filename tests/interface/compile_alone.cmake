# Compiles each header of interface/quorlex/ alone (and twice, for its
# guard) as C11 and as C++20, with every warning an error: a header that
# needs C++, or another header it does not include, fails here.
# cmake -DC_COMPILER=... -DCXX_COMPILER=... [-DTARGET_FLAGS=-m32] -DINTERFACE=... -DWORK=...
#   -P compile_alone.cmake
file(GLOB headers ${INTERFACE}/quorlex/*.h)
if(NOT headers)
  message(FATAL_ERROR "no headers under ${INTERFACE}/quorlex")
endif()
file(MAKE_DIRECTORY ${WORK})
separate_arguments(target_flags UNIX_COMMAND "${TARGET_FLAGS}")
set(failed "")
foreach(header IN LISTS headers)
  get_filename_component(name ${header} NAME_WE)
  foreach(language c cxx)
    if(language STREQUAL "c")
      set(compiler ${C_COMPILER})
      set(source ${WORK}/${name}.c)
      set(flags -std=c11)
    else()
      set(compiler ${CXX_COMPILER})
      set(source ${WORK}/${name}.cpp)
      set(flags -std=c++20)
    endif()
    file(WRITE ${source} "#include \"quorlex/${name}.h\"\n#include \"quorlex/${name}.h\"\n")
    execute_process(
      COMMAND ${compiler} ${target_flags} ${flags} -pedantic -Wall -Wextra -Werror -fsyntax-only -I${INTERFACE}
              ${source}
      RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_VARIABLE errors)
    if(NOT result EQUAL 0)
      string(APPEND failed "quorlex/${name}.h as ${language}:\n${errors}\n")
    endif()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
list(LENGTH headers count)
message(STATUS "${count} headers compile alone as C11 and C++20")
