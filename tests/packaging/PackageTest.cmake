# cmake -DBUILD_DIR=<built tree> -DSOURCE_DIR=<source tree> -DWORK_DIR=<scratch> -P PackageTest.cmake
# Installs the MirelModules component into a fresh prefix, then, against that prefix only:
#   - every header installed includes only headers that are installed too (no internal leaks);
#   - the examples' project configures with find_package(MirelModules) and builds;
#   - each example runs and prints what it should;
#   - the analytics and consent examples load no window, font or image library;
#   - a studio's own game (consumer/) builds on C++14 with the modules in a shared library of its
#     own, reads its own configuration field from a local service and reports an event through
#     analytics from a plain loop; what arrives is checked in its analytics log and its log sink.
cmake_minimum_required(VERSION 3.22)

function(fail message)
  message(FATAL_ERROR "packaging: ${message}")
endfunction()

function(run)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;OUTPUT" "COMMAND" ${ARGN})
  execute_process(COMMAND ${ARG_COMMAND} WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    string(JOIN " " line ${ARG_COMMAND})
    fail("'${line}' failed (${result}):\n${output}\n${errors}")
  endif()
  if(ARG_OUTPUT)
    set(${ARG_OUTPUT} "${output}" PARENT_SCOPE)
  endif()
endfunction()

set(prefix "${WORK_DIR}/prefix")
set(examples "${WORK_DIR}/examples")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

run(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}" --component MirelModules)

# Everything under the project's one folder, include/mirel, which is the targets' include root.
file(GLOB top RELATIVE "${prefix}/include" "${prefix}/include/*")
if(NOT top STREQUAL "mirel")
  fail("include/ holds more than the project's folder mirel/: ${top}")
endif()
set(include_root "${prefix}/include/mirel")
file(GLOB_RECURSE headers RELATIVE "${include_root}" "${include_root}/*")
if(NOT headers)
  fail("no headers were installed")
endif()
foreach(header IN LISTS headers)
  if(header MATCHES "(^|/)internal/|/Fake[A-Z]")
    fail("an internal header or a test fake is installed: ${header}")
  endif()
  file(STRINGS "${include_root}/${header}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(NOT EXISTS "${include_root}/${included}")
      fail("the installed ${header} includes ${included}, which is not installed")
    endif()
  endforeach()
endforeach()

set(launcher)
if(COMPILER_LAUNCHER)
  set(launcher "-DCMAKE_CXX_COMPILER_LAUNCHER=${COMPILER_LAUNCHER}")
endif()
# Libraries built with the sanitizers need them in the programs that link them.
set(sanitize)
if(SANITIZE)
  set(sanitize "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined")
endif()
run(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}/examples" -B "${examples}" "-DCMAKE_PREFIX_PATH=${prefix}"
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" ${launcher} ${sanitize})
file(READ "${examples}/CMakeCache.txt" cache)
if(cache MATCHES "${SOURCE_DIR}/(engine|modules)")
  fail("the examples' project reached into the source tree")
endif()
run(COMMAND ${CMAKE_COMMAND} --build "${examples}" -j 4)

run(COMMAND "${examples}/game_configuration_example" OUTPUT output)
foreach(expected "variant = example" "levelTime = 75" "obstaclesMax = 3" "\"1.5 m\" = 90 s")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    fail("game_configuration_example printed no '${expected}':\n${output}")
  endif()
endforeach()

run(COMMAND "${examples}/user_consent_example" OUTPUT output)
if(NOT output MATCHES "legal terms accepted: false\npersonalized ads: true\nlegal terms accepted: true\npersonalized ads: false\nadvertising id: 00000000-0000-0000-0000-000000000000 \\(tracking allowed: false\\)")
  fail("user_consent_example printed:\n${output}")
endif()

run(COMMAND "${examples}/analytics_example" "${WORK_DIR}/analytics-data" OUTPUT output)
file(READ "${WORK_DIR}/analytics-data/analytics.jsonl" log)
if(NOT log MATCHES "\"call\":\"LogEvent\",\"eventName\":\"LEVEL_FINISHED\",\"insertId\":\"[0-9a-f-]+\"")
  fail("analytics_example's analytics.jsonl has no LEVEL_FINISHED with an insert id:\n${log}")
endif()

foreach(example analytics_example user_consent_example game_configuration_example)
  run(COMMAND ldd "${examples}/${example}" OUTPUT libraries)
  if(libraries MATCHES "lib(SDL2|fontconfig|freetype|png)")
    fail("${example} loads a window, font or image library:\n${libraries}")
  endif()
endforeach()

# A studio's own game, against a configuration service of mirel-config's on a free port.
set(consumer "${WORK_DIR}/consumer")
set(shared_sanitize)
if(SANITIZE)
  set(shared_sanitize "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined")
endif()
run(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}/tests/packaging/consumer" -B "${consumer}"
  "-DCMAKE_PREFIX_PATH=${prefix}" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" ${launcher}
  ${sanitize} ${shared_sanitize})
run(COMMAND ${CMAKE_COMMAND} --build "${consumer}" -j 4)
set(served "${WORK_DIR}/served")
file(WRITE "${served}/GameConfig.json"
  [=[{"variant": "served", "settings": [{"id": "main", "levelTime": 60, "snakeTickMs": 120}]}]=])
set(consumer_data "${WORK_DIR}/consumer-data")
run(COMMAND sh "${SOURCE_DIR}/tests/packaging/consumer/run_with_service.sh" "${MIREL_CONFIG}" "${served}"
  "${consumer}/studio_game" "${consumer_data}" OUTPUT output)
foreach(expected "host standard: 201402" "glue standard: 202002" "snakeTickMs = 120"
    "events sent: yes, stopped in time: yes")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    fail("studio_game printed no '${expected}':\n${output}")
  endif()
endforeach()
file(READ "${consumer_data}/analytics.jsonl" log)
# An event that waited in the queue carries its values as text.
foreach(expected [=["eventName":"SNAKE_LEVEL_DONE"[^}]*"snakeTickMs":"?120"?]=]
    [=["eventName":"LAUNCH_SESSION_STARTED"]=] [=["call":"UploadEvents"]=])
  if(NOT log MATCHES "${expected}")
    fail("studio_game's analytics.jsonl has no ${expected}:\n${log}")
  endif()
endforeach()
file(READ "${consumer_data}/modules.log" modules_log)
foreach(expected "info [Game Configuration] Returning Mirel server config" "[Analytics Module] ")
  string(FIND "${modules_log}" "${expected}" at)
  if(at EQUAL -1)
    fail("the studio's log sink got no '${expected}':\n${modules_log}")
  endif()
endforeach()
if(modules_log MATCHES "<color=")
  fail("the studio's log sink got the channels' markup:\n${modules_log}")
endif()
