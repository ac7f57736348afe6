# The package for LightWave users: Quorlex-<version>-win32.zip with the
# module and its install text. Build it with the "package" target of the
# win32 build (cmake --build --preset win32 --target package).
install(TARGETS pluginServer LIBRARY DESTINATION .)

# Windows line ends, so that the text reads well in any Windows editor.
configure_file(${PROJECT_SOURCE_DIR}/docs/INSTALL-windows.txt
               ${PROJECT_BINARY_DIR}/INSTALL.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/INSTALL.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Quorlex)
set(CPACK_PACKAGE_VENDOR Quorlex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Quorlex-${PROJECT_VERSION}-win32)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
