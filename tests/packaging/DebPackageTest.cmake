# Builds the Debian packages of a build folder with CPack, checks what each one holds, that lintian
# finds no error in either, and plays one autoplayed level with the game unpacked from its package
# (its resources found where it installs them). Run with -DBUILD_DIR=... -DWORK_DIR=...
# -DLIB_DIR=<the modules' library folder, lib/<multiarch>> -DHARDENED=<whether the build hardens>
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

execute_process(COMMAND cpack -G DEB -B "${WORK_DIR}" WORKING_DIRECTORY "${BUILD_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed:\n${output}")
endif()

function(package_files deb out_var)
  file(GLOB found "${WORK_DIR}/${deb}_*.deb")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "Expected one ${deb} package in ${WORK_DIR}, found: ${found}")
  endif()
  execute_process(COMMAND dpkg-deb -c "${found}" RESULT_VARIABLE result OUTPUT_VARIABLE listing)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -c ${found} failed")
  endif()
  set(${out_var} "${listing}" PARENT_SCOPE)
  set(${out_var}_FILE "${found}" PARENT_SCOPE)
endfunction()

function(expect listing name)
  foreach(path IN LISTS ARGN)
    string(FIND "${listing}" " ./${path}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "The ${name} package lacks ${path}:\n${listing}")
    endif()
  endforeach()
endfunction()

function(expect_none listing name pattern)
  if(listing MATCHES "${pattern}")
    message(FATAL_ERROR "The ${name} package holds what belongs elsewhere (${pattern}): ${CMAKE_MATCH_0}")
  endif()
endfunction()

package_files(siegepath game)
expect("${game}" siegepath
  usr/games/siegepath
  usr/share/man/man6/siegepath.6.gz
  usr/share/applications/siegepath.desktop
  usr/share/icons/hicolor/scalable/apps/siegepath.svg
  usr/share/icons/hicolor/48x48/apps/siegepath.png
  usr/share/icons/hicolor/256x256/apps/siegepath.png
  usr/share/doc/siegepath/copyright
  usr/share/doc/siegepath/changelog.gz
  usr/share/siegepath/resources/Configs/VariantConfig.json
  "usr/share/siegepath/resources/Game Configuration/Settings.json"
  usr/share/siegepath/resources/Analytics/Settings.json)
expect_none("${game}" siegepath "[^\n]*(usr/include/|\\.a\n|usr/lib/cmake)[^\n]*")

package_files(siegepath-modules-dev modules)
expect("${modules}" siegepath-modules-dev
  usr/${LIB_DIR}/cmake/MirelModules/MirelModulesConfig.cmake
  usr/${LIB_DIR}/cmake/MirelModules/MirelModulesConfigVersion.cmake
  usr/${LIB_DIR}/libmirel_analytics.a
  usr/${LIB_DIR}/libmirel_game_configuration.a
  usr/${LIB_DIR}/libmirel_user_consent.a
  usr/include/mirel/modules/analytics/AnalyticsModule.h
  usr/share/doc/siegepath-modules-dev/copyright
  usr/share/doc/siegepath-modules-dev/changelog.gz)
expect_none("${modules}" siegepath-modules-dev "[^\n]*(usr/bin/|usr/games/|usr/share/siegepath)[^\n]*")
# Only the project's own folder in include/, and no test fake.
expect_none("${modules}" siegepath-modules-dev "[^\n]*usr/include/(engine|modules)/[^\n]*")
expect_none("${modules}" siegepath-modules-dev "[^\n]*FakeWebTransport[^\n]*")

# lintian (Debian's package checker) finds no error in either package.
find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message(FATAL_ERROR "lintian is not installed (apt-get install lintian)")
endif()
foreach(deb "${game_FILE}" "${modules_FILE}")
  execute_process(COMMAND "${LINTIAN}" --info --tag-display-limit 0 "${deb}" RESULT_VARIABLE result
    OUTPUT_VARIABLE findings ERROR_VARIABLE findings)
  # Errors, and any hardening the binaries lack (lintian lists that as information only); a
  # sanitizer build is not hardened (CMakeLists.txt).
  if(findings MATCHES "(^|\n)E: " OR (HARDENED AND findings MATCHES "hardening-"))
    message(FATAL_ERROR "lintian finds errors in ${deb}:\n${findings}")
  endif()
endforeach()

# The game as installed: unpacked, it plays from its own resources.
set(root "${WORK_DIR}/root")
execute_process(COMMAND dpkg-deb -x "${game_FILE}" "${root}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x ${game_FILE} failed")
endif()
execute_process(COMMAND "${root}/usr/games/siegepath" --headless --autoplay --seed 3 --data-dir "${WORK_DIR}/data"
  RESULT_VARIABLE result OUTPUT_VARIABLE played ERROR_VARIABLE played)
if(NOT result EQUAL 0 OR NOT played MATCHES "^level 1: ")
  message(FATAL_ERROR "The unpacked game did not play a level (exit ${result}):\n${played}")
endif()
