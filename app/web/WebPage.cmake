# The browser build's page: build/web/ (SIEGE_WEB_OUTPUT_DIR) holds index.html, siegepath.js,
# siegepath.wasm and siegepath.data, a folder of static files any web host serves as it is.
set(SIEGE_WEB_OUTPUT_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page's static files go")
find_program(SIEGE_RSVG_CONVERT rsvg-convert REQUIRED)

# The data file's contents: the resources with the art rasterized by the desktop's librsvg, and the
# font. Made again when any resource changes.
file(GLOB_RECURSE page_resources CONFIGURE_DEPENDS "${SIEGE_RESOURCE_DIR}/*")
set(page_data "${CMAKE_CURRENT_BINARY_DIR}/page-data")
add_custom_command(OUTPUT "${page_data}/stamp"
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/web/pack_resources.sh" "${SIEGE_RESOURCE_DIR}" "${page_data}/files"
  COMMAND ${CMAKE_COMMAND} -E touch "${page_data}/stamp"
  DEPENDS ${page_resources} "${CMAKE_SOURCE_DIR}/scripts/web/pack_resources.sh"
  COMMENT "Rasterizing the art and packing the page's data")
add_custom_target(siegepath_page_data DEPENDS "${page_data}/stamp")

add_executable(siegepath web/main.cpp web/PageCalls.cpp)
target_link_libraries(siegepath PRIVATE siege_app)
add_dependencies(siegepath siegepath_page_data)
set_target_properties(siegepath PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${SIEGE_WEB_OUTPUT_DIR}" SUFFIX ".js")
set(page_js "${CMAKE_CURRENT_SOURCE_DIR}/web/page.js")
target_link_options(siegepath PRIVATE
  # The page starts main itself once the browser's store is read (page.js).
  "SHELL:-s INVOKE_RUN=0" "SHELL:-s EXIT_RUNTIME=0"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s ENVIRONMENT=web" "SHELL:-s MIN_WEBGL_VERSION=1" "SHELL:-s MAX_WEBGL_VERSION=2"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['callMain','FS','ccall','UTF8ToString']" "SHELL:-s MODULARIZE=0"
  # SDL's browser audio calls helpers of emscripten's library that only emscripten's own port of
  # SDL asks for (a file: their names begin with a dollar sign, which make and the shell would take).
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_library_functions.json"
  -lidbfs.js
  "SHELL:--pre-js ${page_js}"
  "SHELL:--preload-file ${page_data}/files@/")
set_property(TARGET siegepath APPEND PROPERTY LINK_DEPENDS "${page_js}" "${page_data}/stamp"
  "${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_library_functions.json")

# The installed page's icons, rasterized from the game's icon drawing.
set(page_icons "")
foreach(size 192 512)
  add_custom_command(OUTPUT "${SIEGE_WEB_OUTPUT_DIR}/icon-${size}.png"
    COMMAND "${SIEGE_RSVG_CONVERT}" -w ${size} -h ${size} "${SIEGE_GAME_ICON}" -o "${SIEGE_WEB_OUTPUT_DIR}/icon-${size}.png"
    DEPENDS "${SIEGE_GAME_ICON}" VERBATIM)
  list(APPEND page_icons "${SIEGE_WEB_OUTPUT_DIR}/icon-${size}.png")
endforeach()

# The page, its manifest and the worker that keeps it for offline play.
set(page_files index.html manifest.webmanifest sw.js)
set(page_copies "")
foreach(file IN LISTS page_files)
  add_custom_command(OUTPUT "${SIEGE_WEB_OUTPUT_DIR}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_SOURCE_DIR}/web/${file}" "${SIEGE_WEB_OUTPUT_DIR}/${file}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/${file}")
  list(APPEND page_copies "${SIEGE_WEB_OUTPUT_DIR}/${file}")
endforeach()
add_custom_target(siegepath_web ALL DEPENDS siegepath ${page_copies} ${page_icons}
  COMMENT "Writing the page to ${SIEGE_WEB_OUTPUT_DIR}")
