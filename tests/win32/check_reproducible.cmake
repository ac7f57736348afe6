# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DTOOLCHAIN=... -DREFERENCE=... -P check_reproducible.cmake
# Builds the Windows module a second time, from scratch in WORK_DIR, and
# fails unless it is byte for byte the REFERENCE build.
foreach(variable SOURCE_DIR WORK_DIR TOOLCHAIN REFERENCE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_reproducible.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}"
          -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release -DQUORLEX_TESTS=OFF
  OUTPUT_QUIET RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the second build failed")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build "${WORK_DIR}" --target pluginServer
  OUTPUT_QUIET RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the second build failed")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files "${REFERENCE}" "${WORK_DIR}/pluginServer.p"
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  file(SHA256 "${REFERENCE}" first)
  file(SHA256 "${WORK_DIR}/pluginServer.p" second)
  message(FATAL_ERROR "two builds of pluginServer.p differ:\n"
                      "  ${REFERENCE} ${first}\n  ${WORK_DIR}/pluginServer.p ${second}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "two builds of pluginServer.p are identical")
