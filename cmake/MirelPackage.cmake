# The modules as an installable CMake package: after `cmake --install <build> --component MirelModules`,
# a project of its own finds them with find_package(MirelModules) and links the targets
# MirelModules::<Name> it uses. Headers are installed under include/mirel/ at their place in this
# tree, and include/mirel is the targets' include root, so "modules/analytics/AnalyticsModule.h" is
# included the same way in and out of it, and nothing of ours lands in include/ itself.
# The targets carry what a host needs to use them: C++20 (a host on an older standard is raised to
# it for the files that include them) and position-independent code (a host may link them into a
# shared library, as an Android game does). Headers in an internal/ folder are never installed.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)
# The libraries and the CMake package go to the multiarch folder (lib/x86_64-linux-gnu) where the
# system has one, as Debian packages keep them, whatever the prefix (find_package looks there).
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(MIREL_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE STRING "Where the modules' libraries install")
else()
  set(MIREL_INSTALL_LIBDIR "${CMAKE_INSTALL_LIBDIR}" CACHE STRING "Where the modules' libraries install")
endif()
set(MIREL_INCLUDE_ROOT "${CMAKE_INSTALL_INCLUDEDIR}/mirel")

set(MIREL_PACKAGE_COMPONENT MirelModules)

# mirel_package_library(<target> <ExportName> [EXCLUDE <regex>])
# Adds the alias MirelModules::<ExportName>, makes the target's include root a build-tree-only one
# (installed users get include/), and installs the library with its public headers: every header of
# the folder but those under an internal/ folder (the library's own) and those matching EXCLUDE (a
# subfolder that is a library of its own). A public header may include only public ones; the
# include check and the packaging test check it.
function(mirel_package_library target export_name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "" ${ARGN})
  add_library(MirelModules::${export_name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
  # The engine base is installed beside the studio's own libraries: its files carry the package's name.
  if(NOT target MATCHES "^mirel_")
    set_target_properties(${target} PROPERTIES OUTPUT_NAME mirel_${target})
  endif()

  get_target_property(build_dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  set(include_dirs)
  foreach(dir IN LISTS build_dirs)
    list(APPEND include_dirs "$<BUILD_INTERFACE:${dir}>")
  endforeach()
  list(APPEND include_dirs "$<INSTALL_INTERFACE:${MIREL_INCLUDE_ROOT}>")
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${include_dirs}")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_compile_features(${target} INTERFACE cxx_std_20)
  else()
    target_compile_features(${target} PUBLIC cxx_std_20)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()

  install(TARGETS ${target} EXPORT MirelModulesTargets COMPONENT ${MIREL_PACKAGE_COMPONENT}
    ARCHIVE DESTINATION ${MIREL_INSTALL_LIBDIR})

  file(GLOB_RECURSE headers RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.inl")
  if(ARG_EXCLUDE AND headers)
    list(FILTER headers EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(headers)
    list(FILTER headers EXCLUDE REGEX "(^|/)internal/")
  endif()
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(header IN LISTS headers)
    get_filename_component(subdir "${header}" DIRECTORY)
    install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/${header}"
      DESTINATION "${MIREL_INCLUDE_ROOT}/${folder}/${subdir}" COMPONENT ${MIREL_PACKAGE_COMPONENT})
  endforeach()
endfunction()

# mirel_package_install(): the export set and the package's config and version files; called once,
# after every packaged library is defined.
function(mirel_package_install)
  set(config_dir "${MIREL_INSTALL_LIBDIR}/cmake/MirelModules")
  install(EXPORT MirelModulesTargets NAMESPACE MirelModules:: DESTINATION "${config_dir}"
    COMPONENT ${MIREL_PACKAGE_COMPONENT})
  configure_package_config_file("${CMAKE_SOURCE_DIR}/cmake/MirelModulesConfig.cmake.in"
    "${CMAKE_BINARY_DIR}/package/MirelModulesConfig.cmake" INSTALL_DESTINATION "${config_dir}")
  write_basic_package_version_file("${CMAKE_BINARY_DIR}/package/MirelModulesConfigVersion.cmake"
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES "${CMAKE_BINARY_DIR}/package/MirelModulesConfig.cmake"
    "${CMAKE_BINARY_DIR}/package/MirelModulesConfigVersion.cmake"
    DESTINATION "${config_dir}" COMPONENT ${MIREL_PACKAGE_COMPONENT})
endfunction()
