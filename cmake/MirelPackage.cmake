# The modules as an installable CMake package: after `cmake --install <build> --component MirelModules`,
# a project of its own finds them with find_package(MirelModules) and links the targets
# MirelModules::<Name> it uses. Headers are installed under include/ at their place in this tree, so
# "modules/analytics/AnalyticsModule.h" is included the same way in and out of it.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(MIREL_PACKAGE_COMPONENT MirelModules)

# mirel_package_library(<target> <ExportName> [INTERNAL_HEADERS <files...>] [EXCLUDE <regex>])
# Adds the alias MirelModules::<ExportName>, makes the target's include root a build-tree-only one
# (installed users get include/), and installs the library with its public headers: every header of
# the folder but the declared internals (paths relative to the folder) and those matching EXCLUDE
# (a subfolder that is a library of its own). A public header may include only public ones; the
# packaging test checks it.
function(mirel_package_library target export_name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "INTERNAL_HEADERS" ${ARGN})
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
  list(APPEND include_dirs "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${include_dirs}")

  install(TARGETS ${target} EXPORT MirelModulesTargets COMPONENT ${MIREL_PACKAGE_COMPONENT}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

  file(GLOB_RECURSE headers RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.inl")
  if(ARG_EXCLUDE AND headers)
    list(FILTER headers EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(internal IN LISTS ARG_INTERNAL_HEADERS)
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${internal}")
      message(FATAL_ERROR "${folder}: the internal header ${internal} does not exist")
    endif()
  endforeach()
  if(ARG_INTERNAL_HEADERS AND headers)
    list(REMOVE_ITEM headers ${ARG_INTERNAL_HEADERS})
  endif()
  foreach(header IN LISTS headers)
    get_filename_component(subdir "${header}" DIRECTORY)
    install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/${header}"
      DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/${folder}/${subdir}" COMPONENT ${MIREL_PACKAGE_COMPONENT})
  endforeach()
endfunction()

# mirel_package_install(): the export set and the package's config and version files; called once,
# after every packaged library is defined.
function(mirel_package_install)
  set(config_dir "${CMAKE_INSTALL_LIBDIR}/cmake/MirelModules")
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
