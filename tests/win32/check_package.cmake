# cmake -DBUILD_DIR=... -DVERSION=... -DWORK_DIR=... -P check_package.cmake
# Makes the Windows package in BUILD_DIR (the 32-bit Windows build) and
# checks that it holds exactly the built module and the install text.
foreach(variable BUILD_DIR VERSION WORK_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_package.cmake needs -D${variable}=...")
  endif()
endforeach()

set(name Quorlex-${VERSION}-win32)
set(zip ${BUILD_DIR}/${name}.zip)
file(REMOVE "${zip}")
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD_DIR}" --target package
                OUTPUT_QUIET RESULT_VARIABLE packaged)
if(NOT packaged EQUAL 0 OR NOT EXISTS "${zip}")
  message(FATAL_ERROR "the package target made no ${name}.zip")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${zip}" WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${zip}")
endif()
file(GLOB_RECURSE entries RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
list(SORT entries)
set(expected ${name}/INSTALL.txt ${name}/pluginServer.p)
if(NOT entries STREQUAL expected)
  message(FATAL_ERROR "${name}.zip holds [${entries}], not [${expected}]")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${BUILD_DIR}/pluginServer.p"
                        "${WORK_DIR}/${name}/pluginServer.p" RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "the packaged pluginServer.p is not the built one")
endif()
file(READ "${WORK_DIR}/${name}/INSTALL.txt" text)
foreach(command KZ-R_AboutQuorlex KZ-R_SelectEveryOtherPoly_Odd KZ-R_SelectEveryOtherPoly_Even
                KZ-R_SelectPolygonsOfPoints KZ-R_SelectPointsOfPolygons KZ-R_SelectWithSurface
                KZ-R_SelectWithPart KZ-R_SelectWithSelectionSet)
  string(FIND "${text}" "${command}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "INSTALL.txt does not name ${command}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "${name}.zip holds the module and its install text")
