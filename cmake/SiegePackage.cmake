# The Debian packages, built with `cpack -G DEB` in a build folder:
#   siegepath              the game: bin/siegepath, its resources in share/siegepath, a desktop entry
#                          and an icon (component Game);
#   siegepath-modules-dev  the modules' static libraries, headers and CMake package (component
#                          MirelModules, see MirelPackage.cmake).
# CPack itself is included at the end of the top CMakeLists.txt. Installed, the game finds its resources in ../share/siegepath/resources beside bin/.
include(GNUInstallDirs)

set(SIEGE_GAME_COMPONENT Game)
set(SIEGE_SHARE_DIR "${CMAKE_INSTALL_DATADIR}/siegepath")

function(siege_package_game target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${SIEGE_GAME_COMPONENT})
  install(DIRECTORY "${SIEGE_RESOURCE_DIR}/" DESTINATION "${SIEGE_SHARE_DIR}/resources"
    COMPONENT ${SIEGE_GAME_COMPONENT})
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/siegepath.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT ${SIEGE_GAME_COMPONENT})
  install(FILES "${SIEGE_RESOURCE_DIR}/Art/Castles/CastleBlueStanding.svg"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" RENAME siegepath.svg
    COMPONENT ${SIEGE_GAME_COMPONENT})
endfunction()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME siegepath)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Siegepath, a casual battle game")
set(CPACK_PACKAGE_CONTACT "Siegepath developers <siegepath@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${SIEGE_GAME_COMPONENT} MirelModules)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME siegepath)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The shared libraries the binary links are found by dpkg-shlibdeps; the font is read at run time.
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_COMPONENT_GAME_DESCRIPTION "Siegepath, a casual battle game")

set(CPACK_DEBIAN_MIRELMODULES_PACKAGE_NAME siegepath-modules-dev)
set(CPACK_DEBIAN_MIRELMODULES_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_MIRELMODULES_PACKAGE_DEPENDS
  "libcurl4-openssl-dev, libsqlite3-dev, nlohmann-json3-dev, libfmt-dev, libspdlog-dev")
set(CPACK_COMPONENT_MIRELMODULES_DESCRIPTION
  "The game configuration, analytics and user consent modules: static libraries, headers, CMake package")
