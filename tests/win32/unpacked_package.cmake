# Included by the package checks (cmake -P, with BUILD_DIR, VERSION, BITS and
# WORK_DIR given): unpacked_package(TARGET NAME) builds TARGET in BUILD_DIR,
# unpacks the NAME.zip it makes into WORK_DIR and sets `entries` to the
# files it holds, sorted; listed_files(PATH VARIABLE) reads what a package's
# text lists under "Files".
foreach(variable BUILD_DIR VERSION BITS WORK_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${CMAKE_SCRIPT_MODE_FILE} needs -D${variable}=...")
  endif()
endforeach()

function(unpacked_package target name)
  set(zip ${BUILD_DIR}/${name}.zip)
  file(REMOVE "${zip}")
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD_DIR}" --target ${target}
                  OUTPUT_QUIET RESULT_VARIABLE packaged)
  if(NOT packaged EQUAL 0 OR NOT EXISTS "${zip}")
    message(FATAL_ERROR "the ${target} target made no ${name}.zip")
  endif()
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(MAKE_DIRECTORY "${WORK_DIR}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${zip}" WORKING_DIRECTORY "${WORK_DIR}"
                  RESULT_VARIABLE unpacked)
  if(NOT unpacked EQUAL 0)
    message(FATAL_ERROR "cannot unpack ${zip}")
  endif()
  file(GLOB_RECURSE found RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
  list(SORT found)
  set(entries ${found} PARENT_SCOPE)
endfunction()

# The files that the "Files" part of the text at PATH lists, a name at two
# spaces' indent at the start of each entry, sorted.
function(listed_files path variable)
  file(STRINGS "${path}" lines)
  set(files)
  set(part before)
  foreach(line IN LISTS lines)
    string(REPLACE "\r" "" line "${line}")
    if(part STREQUAL before)
      if(line STREQUAL "Files")
        set(part underline)
      endif()
    elseif(part STREQUAL underline)
      set(part files)
    elseif(line MATCHES "^[^ ]")
      break()
    elseif(line MATCHES "^  ([^ ]+)")
      list(APPEND files "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(SORT files)
  set(${variable} ${files} PARENT_SCOPE)
endfunction()
