# siege_include_root(<target> <out-var>)
# A folder's own include root: a directory in the build tree holding one link, at the folder's
# path, to the folder itself. Headers are still included as "engine/core/Scene.h", but a library
# sees only the folders of the libraries it links, so an include against the dependency
# direction fails to compile instead of working by accident.
function(siege_include_root target out_var)
  file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${CMAKE_BINARY_DIR}/include_roots/${target}")
  get_filename_component(parent "${root}/${relative}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(REMOVE "${root}/${relative}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${relative}" SYMBOLIC)
  set(${out_var} "${root}" PARENT_SCOPE)
endfunction()

# siege_platform_sources(<list-var>)
# A folder's platform-specific sources live in its desktop/ and web/ subfolders: each build keeps its
# own platform's and drops the other's.
function(siege_platform_sources list_var)
  set(sources ${${list_var}})
  if(sources)
    if(EMSCRIPTEN)
      list(FILTER sources EXCLUDE REGEX "/desktop/[^/]*$")
    else()
      list(FILTER sources EXCLUDE REGEX "/web/[^/]*$")
    endif()
  endif()
  set(${list_var} ${sources} PARENT_SCOPE)
endfunction()

# siege_library(<target> [EXCLUDE <regex>] DEPS <targets...>)
# One static library per folder: every .cpp below the folder is compiled (of desktop/ and web/, the
# build's platform's only); the library exports only its own include root (see siege_include_root).
function(siege_library target)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(ARG_EXCLUDE AND sources)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  siege_platform_sources(sources)
  siege_include_root(${target} include_root)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${include_root}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${include_root}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# siege_test(<target> [EXCLUDE <regex>] DEPS <targets...>)
# One test executable per test folder, registered with CTest twice: test by test (label "single",
# each in a process of its own, what a developer picks with -R) and the whole binary in one process
# (label "whole", named <target>.whole), as CI runs it, so that no test passes only when it runs
# alone. ./test.sh runs the single tests, and the whole binaries under CI=true.
function(siege_test target)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(ARG_EXCLUDE AND sources)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE SIEGE_RESOURCE_DIR="${SIEGE_RESOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS single)
  add_test(NAME ${target}.whole COMMAND ${target})
  set_tests_properties(${target}.whole PROPERTIES LABELS whole TIMEOUT 1800)
endfunction()
