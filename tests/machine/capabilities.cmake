# Tests that need what not every machine can do: 32-bit Linux programs
# (i386), 32-bit or 64-bit Windows programs under Wine (wine32, wine64),
# headless Chromium with WebGL (chromium).
# The machine is probed once per ctest run (the fixture machine.Probe,
# probe.sh); a test that needs a capability the kernel lacks is reported by
# ctest as skipped, its reason in its output; one whose package is missing
# fails. Each such test carries the label needs-CAPABILITY.
#
#   quorlex_add_capable_test(CAPABILITY NAME name COMMAND command [args...])

set(QUORLEX_MACHINE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QUORLEX_MACHINE_CAPABILITIES ${CMAKE_BINARY_DIR}/machine-capabilities.txt)

if(NOT TEST machine.Probe)
  add_test(NAME machine.Probe
           COMMAND bash ${QUORLEX_MACHINE_DIR}/probe.sh --write ${QUORLEX_MACHINE_CAPABILITIES})
  set_tests_properties(machine.Probe PROPERTIES FIXTURES_SETUP machine_capabilities TIMEOUT 120)
endif()

function(quorlex_add_capable_test capability)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME" "COMMAND")
  if(NOT capability MATCHES "^(i386|wine32|wine64|chromium)$")
    message(FATAL_ERROR "quorlex_add_capable_test: unknown capability ${capability}")
  endif()
  list(POP_FRONT arg_COMMAND program)
  if(TARGET ${program})
    set(program $<TARGET_FILE:${program}>)
  endif()
  add_test(NAME ${arg_NAME}
           COMMAND bash ${QUORLEX_MACHINE_DIR}/run_if_capable.sh ${QUORLEX_MACHINE_CAPABILITIES}
                   ${capability} ${program} ${arg_COMMAND})
  set_tests_properties(${arg_NAME} PROPERTIES
    SKIP_RETURN_CODE 77
    FIXTURES_REQUIRED machine_capabilities
    LABELS needs-${capability})
endfunction()
