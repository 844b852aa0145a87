# The Debian packages, built with `cpack -G DEB` in a build folder:
#   siegepath              the game: games/siegepath, its resources in share/siegepath, a desktop
#                          entry and its icon (SVG and PNG sizes) (component Game);
#   siegepath-modules-dev  the modules' static libraries (in the multiarch folder), headers and CMake
#                          package (component MirelModules, see MirelPackage.cmake).
# Each carries its copyright file and changelog in share/doc/<package>, as lintian asks.
# CPack itself is included at the end of the top CMakeLists.txt. Installed, the game finds its
# resources in ../share/siegepath/resources beside games/.
include(GNUInstallDirs)

set(SIEGE_GAME_COMPONENT Game)
set(SIEGE_SHARE_DIR "${CMAKE_INSTALL_DATADIR}/siegepath")
set(SIEGE_MAINTAINER "Siegepath developers <developers@siegepath.invalid>")
set(SIEGE_ICON_SIZES 16 32 48 64 128 256)
# The PNG icon sizes are drawn from the SVG with librsvg's converter (librsvg2-bin).
find_program(SIEGE_RSVG_CONVERT rsvg-convert)

# Compresses a file as Debian keeps documentation: gzip -9n (no name or time in the header, so
# the same bytes every build); <out_var> names the .gz.
function(siege_gzip file out_var)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
  set(${out_var} "${file}.gz" PARENT_SCOPE)
endfunction()

# The Debian changelog of a package, compressed, into <out_var>.
function(siege_debian_changelog package out_var)
  set(dir "${CMAKE_BINARY_DIR}/package/doc/${package}")
  file(MAKE_DIRECTORY "${dir}")
  # Debian's date form, fixed to the version's release so the file does not change between builds.
  file(WRITE "${dir}/changelog"
    "${package} (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
    "  * Release ${PROJECT_VERSION}: see CHANGELOG.md in the sources for what it brings.\n\n"
    " -- ${SIEGE_MAINTAINER}  Fri, 01 Jan 2027 00:00:00 +0000\n")
  siege_gzip("${dir}/changelog" compressed)
  set(${out_var} "${compressed}" PARENT_SCOPE)
endfunction()

function(siege_package_docs package component)
  siege_debian_changelog(${package} changelog)
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${changelog}"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${package}" COMPONENT ${component})
endfunction()

# The game's manual page, compressed, into <out_var>.
function(siege_manual_page out_var)
  set(dir "${CMAKE_BINARY_DIR}/package/man")
  file(MAKE_DIRECTORY "${dir}")
  configure_file("${CMAKE_SOURCE_DIR}/packaging/siegepath.6" "${dir}/siegepath.6" COPYONLY)
  siege_gzip("${dir}/siegepath.6" compressed)
  set(${out_var} "${compressed}" PARENT_SCOPE)
endfunction()

function(siege_package_game target)
  install(TARGETS ${target} RUNTIME DESTINATION games COMPONENT ${SIEGE_GAME_COMPONENT})
  siege_manual_page(manual)
  install(FILES "${manual}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" COMPONENT ${SIEGE_GAME_COMPONENT})
  install(DIRECTORY "${SIEGE_RESOURCE_DIR}/" DESTINATION "${SIEGE_SHARE_DIR}/resources"
    COMPONENT ${SIEGE_GAME_COMPONENT})
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/siegepath.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT ${SIEGE_GAME_COMPONENT})
  set(icon "${SIEGE_GAME_ICON}")
  install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
    COMPONENT ${SIEGE_GAME_COMPONENT})
  if(NOT SIEGE_RSVG_CONVERT)
    message(WARNING "rsvg-convert (librsvg2-bin) is missing: the game's package has no PNG icons")
    siege_package_docs(siegepath ${SIEGE_GAME_COMPONENT})
    return()
  endif()
  set(pngs)
  foreach(size IN LISTS SIEGE_ICON_SIZES)
    set(png "${CMAKE_BINARY_DIR}/package/icons/${size}x${size}/siegepath.png")
    add_custom_command(OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/package/icons/${size}x${size}"
      COMMAND "${SIEGE_RSVG_CONVERT}" -w ${size} -h ${size} "${icon}" -o "${png}"
      DEPENDS "${icon}" VERBATIM)
    list(APPEND pngs "${png}")
    install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
      COMPONENT ${SIEGE_GAME_COMPONENT})
  endforeach()
  add_custom_target(siegepath_icons ALL DEPENDS ${pngs})
  siege_package_docs(siegepath ${SIEGE_GAME_COMPONENT})
endfunction()

siege_package_docs(siegepath-modules-dev MirelModules)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME siegepath)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# No CPACK_PACKAGE_DESCRIPTION_SUMMARY: CPack would put it before each package's own summary.
set(CPACK_PACKAGE_CONTACT "${SIEGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SIEGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${SIEGE_GAME_COMPONENT} MirelModules)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME siegepath)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The shared libraries the binary links are found by dpkg-shlibdeps; the font is read at run time.
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core")
# The first line is the package's summary, the rest its long description (CPack indents it).
set(CPACK_DEBIAN_GAME_DESCRIPTION "casual battle game of drawn paths and siege weapons
Draw your army's path across the field, sling ballistae and catapults, blow up
ships and take the enemy castle before the time runs out.")

set(CPACK_DEBIAN_MIRELMODULES_PACKAGE_NAME siegepath-modules-dev)
set(CPACK_DEBIAN_MIRELMODULES_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_MIRELMODULES_PACKAGE_DEPENDS
  "libcurl4-openssl-dev, libsqlite3-dev, nlohmann-json3-dev, libfmt-dev, libspdlog-dev")
set(CPACK_DEBIAN_MIRELMODULES_DESCRIPTION "game configuration, analytics and consent modules (development)
Static libraries, headers and a CMake package (find_package(MirelModules)) of
three modules for games: configuration with typed lookup, variants and a
remote configuration client; analytics with sessions, a persisted event queue
and install attribution; and user consent with stored answers and the
advertising identifier.")
