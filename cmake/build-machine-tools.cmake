# Whether this build may run the programs it makes to write its generated
# files. Not in a cross build, nor in the i386 build (cmake/linux-i386.cmake
# sets QUORLEX_FOREIGN_PROGRAMS), which a kernel without IA-32 emulation
# cannot run: those build the same programs for the build machine first
# (build-machine-tools/) and run them.
#
#   quorlex_build_machine_program(VARIABLE TARGET)
# sets VARIABLE to what a custom command runs for TARGET, and to the
# dependency it needs in VARIABLE_DEPENDS.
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
  set(dir ${PROJECT_BINARY_DIR}/build-machine-tools)
  if(NOT TARGET quorlex_build_machine_tools)
    include(ExternalProject)
    ExternalProject_Add(quorlex_build_machine_tools
      SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/build-machine-tools
      BINARY_DIR ${dir}
      CMAKE_ARGS -DQUORLEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -DQUORLEX_VERSION=${PROJECT_VERSION}
                 -DQUORLEX_WERROR=${QUORLEX_WERROR}
                 -DMODHOST_VIEW_DRAWING=${MODHOST_VIEW_DRAWING}
                 -DCMAKE_BUILD_TYPE=Release
      # Its own build knows when its sources changed.
      BUILD_ALWAYS ON
      INSTALL_COMMAND ""
      BUILD_BYPRODUCTS ${dir}/command_line/${target})
  endif()
  set(${variable} ${dir}/command_line/${target} PARENT_SCOPE)
  set(${variable}_DEPENDS quorlex_build_machine_tools PARENT_SCOPE)
endfunction()
