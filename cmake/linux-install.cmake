# What `cmake --install` puts under the prefix, and the Debian package of
# the same files (cpack -G DEB in the build directory):
#   bin/modhost
#   lib/quorlex/pluginServer.so             the module, for modhost and users
#   lib/quorlex/libmodhost_failmalloc.so    the validator's allocator shim,
#                                           found from bin/ as ../lib/quorlex
#   share/man/man1/modhost.1                made from the command table
#   share/bash-completion/completions/modhost
#   share/doc/quorlex/copyright
install(TARGETS modhost RUNTIME DESTINATION bin)
install(TARGETS pluginServer LIBRARY DESTINATION lib/quorlex
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
if(TARGET modhost_failmalloc)
  install(TARGETS modhost_failmalloc LIBRARY DESTINATION lib/quorlex
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
install(FILES ${PROJECT_BINARY_DIR}/share/modhost.1 DESTINATION share/man/man1)
install(FILES ${PROJECT_BINARY_DIR}/share/modhost.bash
        DESTINATION share/bash-completion/completions RENAME modhost)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION share/doc/quorlex)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorlex)
set(CPACK_PACKAGE_VENDOR Quorlex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The project maintains the package, under an address that names no person.
set(CPACK_PACKAGE_CONTACT "Quorlex developers <quorlex@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "selection tools for LightWave Modeler and modhost, a headless Modeler host")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorlex is a plug-in module of eight Modeler commands: seven selection
tools and an About panel. modhost loads the module, runs its commands on
LightWave objects (LWO2) the way Modeler does, prints what changed, and
validates a module's behaviour, without LightWave.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Debian's layout inside the package: the manual and the changelog
# compressed (gzip -9n) in the staging tree, after the install.
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
               ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
set(QUORLEX_DEB_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/compress-docs.cmake.in
               ${PROJECT_BINARY_DIR}/packaging/compress-docs.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/packaging/compress-docs.cmake)
include(CPack)
