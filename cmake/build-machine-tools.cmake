# Whether this build may run the programs it makes to write its generated
# files. Not in a cross build, nor in the i386 build (cmake/linux-i386.cmake
# sets QUORLEX_FOREIGN_PROGRAMS), which a kernel without IA-32 emulation
# cannot run: those configure this project once more for the build machine
# (no toolchain file, no tests) in for-build-machine/, build there only the
# programs they run, and run those.
#
#   quorlex_build_machine_program(VARIABLE TARGET)
# sets VARIABLE to what a custom command runs for TARGET (a target of
# modhost/command_line/), and VARIABLE_DEPENDS to what that command depends on.
include_guard(GLOBAL)

if(CMAKE_CROSSCOMPILING OR QUORLEX_FOREIGN_PROGRAMS)
  set(QUORLEX_RUNS_OWN_PROGRAMS OFF)
else()
  set(QUORLEX_RUNS_OWN_PROGRAMS ON)
endif()

function(quorlex_build_machine_program variable target)
  if(QUORLEX_RUNS_OWN_PROGRAMS)
    set(${variable} ${target} PARENT_SCOPE)
    set(${variable}_DEPENDS ${target} PARENT_SCOPE)
    return()
  endif()
  set(dir ${PROJECT_BINARY_DIR}/for-build-machine)
  set(program ${dir}/modhost-lib/command_line/${target})
  include(ExternalProject)
  ExternalProject_Add(quorlex_build_machine_${target}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${dir}
    # No optimisation: it runs once, and builds soonest so.
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=
               -DQUORLEX_WERROR=${QUORLEX_WERROR}
               -DQUORLEX_TESTS=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${dir} --target ${target}
    # Its own build knows when its sources changed.
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${program})
  set(${variable} ${program} PARENT_SCOPE)
  set(${variable}_DEPENDS quorlex_build_machine_${target} PARENT_SCOPE)
endfunction()

#   quorlex_build_machine_targets(VARIABLE NAME TARGET...)
# builds the TARGETs (modhost, pluginServer) for the build machine, in
# for-build-machine-NAME/ of a build that runs none of its own programs (here
# otherwise), and sets VARIABLE to the folder that holds them, and
# VARIABLE_DEPENDS to what a custom command that runs them depends on.
function(quorlex_build_machine_targets variable name)
  if(QUORLEX_RUNS_OWN_PROGRAMS)
    set(${variable} ${PROJECT_BINARY_DIR} PARENT_SCOPE)
    set(${variable}_DEPENDS ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(dir ${PROJECT_BINARY_DIR}/for-build-machine-${name})
  set(targets)
  foreach(target IN LISTS ARGN)
    list(APPEND targets --target ${target})
  endforeach()
  include(ExternalProject)
  ExternalProject_Add(quorlex_build_machine_${name}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
               -DQUORLEX_WERROR=${QUORLEX_WERROR}
               -DQUORLEX_TESTS=OFF
               -DQUORLEX_WIN32_TESTS=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${dir} ${targets}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  set(${variable} ${dir} PARENT_SCOPE)
  set(${variable}_DEPENDS quorlex_build_machine_${name} PARENT_SCOPE)
endfunction()
