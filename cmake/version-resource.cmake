# quorlex_version_resource(TARGET FILE_NAME DESCRIPTION): gives a Windows
# target a VERSIONINFO resource (name, version, description) for the file's
# properties, compiled by windres from cmake/version.rc.in.
function(quorlex_version_resource target file_name description)
  set(QUORLEX_RC_FILE_NAME ${file_name})
  set(QUORLEX_RC_DESCRIPTION ${description})
  get_filename_component(QUORLEX_RC_INTERNAL_NAME ${file_name} NAME_WE)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(QUORLEX_RC_FILE_TYPE VFT_APP)
  else()
    set(QUORLEX_RC_FILE_TYPE VFT_DLL)
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
