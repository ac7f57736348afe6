# The package for LightWave users: Quorlex-<version>-win32.zip (or -win64.zip
# from the 64-bit build) with the module, its install text, which says
# which Modeler it is for, and the licence. The module's file is named for
# the project and its width (Quorlex-SelectionTools-x86.p, -x64.p), so that
# neither package's file can replace the other's, nor another maker's
# pluginServer.p; the name inside the DLL stays pluginServer.p. Build it with the "package" target of the win32
# or win64 build (cmake --build --preset win32 --target package).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(QUORLEX_WINDOWS_BITS 64)
  set(QUORLEX_OTHER_WINDOWS_BITS 32)
  set(QUORLEX_MODULE_FILE Quorlex-SelectionTools-x64.p)
  set(QUORLEX_OTHER_MODULE_FILE Quorlex-SelectionTools-x86.p)
else()
  set(QUORLEX_WINDOWS_BITS 32)
  set(QUORLEX_OTHER_WINDOWS_BITS 64)
  set(QUORLEX_MODULE_FILE Quorlex-SelectionTools-x86.p)
  set(QUORLEX_OTHER_MODULE_FILE Quorlex-SelectionTools-x64.p)
endif()
install(FILES $<TARGET_FILE:pluginServer> DESTINATION . RENAME ${QUORLEX_MODULE_FILE})

# Windows line ends, so that the text reads well in any Windows editor.
configure_file(${PROJECT_SOURCE_DIR}/docs/INSTALL-windows.txt
               ${PROJECT_BINARY_DIR}/INSTALL.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/INSTALL.txt DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY
               NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)

# The gallery of the eight commands (cmake/gallery.cmake, as the native
# build's gallery target makes it), by modhost and the module built for the
# build machine, which draws the views that modhost.exe cannot: those of
# the native build that this one is part of (QUORLEX_GALLERY_TOOLS, its
# folder), else built here for the purpose.
if(QUORLEX_GALLERY_TOOLS)
  set(gallery_tools ${QUORLEX_GALLERY_TOOLS})
  set(gallery_tools_DEPENDS ${QUORLEX_GALLERY_TOOLS}/modhost ${QUORLEX_GALLERY_TOOLS}/pluginServer.so)
else()
  include(${PROJECT_SOURCE_DIR}/cmake/build-machine-tools.cmake)
  quorlex_build_machine_targets(gallery_tools gallery modhost pluginServer)
endif()
set(gallery_dir ${PROJECT_BINARY_DIR}/gallery)
add_custom_command(OUTPUT ${gallery_dir}/index.html
  COMMAND ${CMAKE_COMMAND} -DMODHOST=${gallery_tools}/modhost
          -DMODULE=${gallery_tools}/pluginServer.so
          -DOBJECT=${PROJECT_SOURCE_DIR}/examples/tower.lwo -DOUTPUT=${gallery_dir}
          -P ${PROJECT_SOURCE_DIR}/cmake/gallery.cmake
  DEPENDS ${gallery_tools_DEPENDS} ${PROJECT_SOURCE_DIR}/cmake/gallery.cmake
          ${PROJECT_SOURCE_DIR}/examples/tower.lwo
  COMMENT "Running the eight commands on tower.lwo for the package's gallery/")
add_custom_target(windows_gallery ALL DEPENDS ${gallery_dir}/index.html)
install(DIRECTORY ${gallery_dir} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Quorlex)
set(CPACK_PACKAGE_VENDOR Quorlex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Quorlex-${PROJECT_VERSION}-win${QUORLEX_WINDOWS_BITS})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)

# modhost's own package beside it, modhost-<version>-win<bits>.zip:
# modhost.exe, its notes, the project's licence, the licence of the font
# built into it and the example object its notes use. Made by
# the "modhost_package" target of a build with QUORLEX_WIN32_HOST.
if(TARGET modhost)
  set(modhost_package modhost-${PROJECT_VERSION}-win${QUORLEX_WINDOWS_BITS})
  set(modhost_stage ${PROJECT_BINARY_DIR}/modhost-package/${modhost_package})
  configure_file(${PROJECT_SOURCE_DIR}/docs/modhost-windows.txt
                 ${PROJECT_BINARY_DIR}/modhost-package/README.txt @ONLY NEWLINE_STYLE CRLF)
  find_file(QUORLEX_PANEL_FONT_LICENCE copyright PATHS /usr/share/doc/fonts-dejavu-core
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  configure_file(${QUORLEX_PANEL_FONT_LICENCE}
                 ${PROJECT_BINARY_DIR}/modhost-package/FONT-LICENSE.txt COPYONLY)
  add_custom_target(modhost_package
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${modhost_stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${modhost_stage}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:modhost> ${modhost_stage}/modhost.exe
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/modhost-package/README.txt
            ${PROJECT_BINARY_DIR}/modhost-package/FONT-LICENSE.txt
            ${PROJECT_BINARY_DIR}/LICENSE.txt ${PROJECT_SOURCE_DIR}/examples/tower.lwo
            ${modhost_stage}
    COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}/modhost-package
            ${CMAKE_COMMAND} -E tar cf ${PROJECT_BINARY_DIR}/${modhost_package}.zip --format=zip
            ${modhost_package}
    DEPENDS modhost ${PROJECT_SOURCE_DIR}/examples/tower.lwo
    COMMENT "Packing ${modhost_package}.zip")
endif()
