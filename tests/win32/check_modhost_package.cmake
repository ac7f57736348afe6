# cmake -DBUILD_DIR=... -DVERSION=... -DBITS=32|64 -DWORK_DIR=... -P check_modhost_package.cmake
# Makes modhost's Windows package in BUILD_DIR and checks that it holds
# exactly the built modhost.exe, its notes for that width, the project's
# licence and the licence of the font built into it.
include(${CMAKE_CURRENT_LIST_DIR}/unpacked_package.cmake)

set(name modhost-${VERSION}-win${BITS})
unpacked_package(modhost_package ${name})
set(expected ${name}/FONT-LICENSE.txt ${name}/LICENSE.txt ${name}/README.txt ${name}/modhost.exe)
if(NOT entries STREQUAL expected)
  message(FATAL_ERROR "${name}.zip holds [${entries}], not [${expected}]")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${BUILD_DIR}/modhost.exe"
                        "${WORK_DIR}/${name}/modhost.exe" RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "the packaged modhost.exe is not the built one")
endif()

file(READ "${WORK_DIR}/${name}/LICENSE.txt" licence)
string(FIND "${licence}" "MIT License" at)
if(at EQUAL -1)
  message(FATAL_ERROR "LICENSE.txt of ${name}.zip is not the project's MIT licence")
endif()

file(READ "${WORK_DIR}/${name}/README.txt" text)
if(BITS EQUAL 64)
  set(other 32)
else()
  set(other 64)
endif()
foreach(phrase "modhost ${VERSION} for Windows (${BITS}-bit)" "a ${BITS}-bit Windows program"
               "modhost-${VERSION}-win${other}.zip" "Quorlex-${VERSION}-win${BITS}.zip"
               "written for cmd.exe" "for `view` and `run --view`")
  string(FIND "${text}" "${phrase}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.txt of the ${BITS}-bit package does not say \"${phrase}\"")
  endif()
endforeach()
file(READ "${WORK_DIR}/${name}/README.txt" hex HEX)
string(FIND "${hex}" "0d0a" crlf)
if(crlf EQUAL -1)
  message(FATAL_ERROR "README.txt has no Windows line ends")
endif()
file(READ "${WORK_DIR}/${name}/FONT-LICENSE.txt" licence)
string(FIND "${licence}" "License: bitstream-vera" at)
if(at EQUAL -1)
  message(FATAL_ERROR "FONT-LICENSE.txt is not the licence of DejaVu Sans")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "${name}.zip holds modhost.exe, its notes, its licence and the font's")
