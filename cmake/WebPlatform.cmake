# The browser build (emscripten): its libraries, built from Debian's source packages into one prefix
# by scripts/web/build_libraries.sh and found through CMAKE_PREFIX_PATH, and its compiler settings.
# The header-only libraries are the Debian -dev packages' headers, copied into the same prefix.

# Exceptions are thrown and caught as on the desktop (emscripten ignores them by default).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The standard library lacks <coroutine>, floating-point to_chars/from_chars and the std::ranges
# algorithms: small headers of ours fill them in, ahead of the library's own.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/engine/platform/compat/std")
# The compiler's coroutine support is the experimental one, which warns that it is.
add_compile_options(-Wno-deprecated-experimental-coroutine)

find_package(box2d REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(Threads REQUIRED)

# The static builds name their targets -static; the game links the plain names.
foreach(library SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
  if(NOT TARGET ${library} AND TARGET ${library}-static)
    add_library(${library} ALIAS ${library}-static)
  endif()
endforeach()

# SDL2_image is built with its own stb decoder, but its CMake config still asks for libpng: the
# library is taken as it is instead.
find_library(SIEGE_WEB_SDL2_IMAGE SDL2_image REQUIRED)
find_path(SIEGE_WEB_SDL2_IMAGE_INCLUDE SDL_image.h PATH_SUFFIXES SDL2 REQUIRED)
add_library(SDL2_image::SDL2_image STATIC IMPORTED)
set_target_properties(SDL2_image::SDL2_image PROPERTIES IMPORTED_LOCATION "${SIEGE_WEB_SDL2_IMAGE}"
  INTERFACE_INCLUDE_DIRECTORIES "${SIEGE_WEB_SDL2_IMAGE_INCLUDE}" INTERFACE_LINK_LIBRARIES SDL2::SDL2)

find_path(SIEGE_WEB_INCLUDE_DIR nlohmann/json.hpp REQUIRED)
find_library(SIEGE_WEB_SQLITE sqlite3 REQUIRED)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${SIEGE_WEB_INCLUDE_DIR}")
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE "${SIEGE_WEB_INCLUDE_DIR}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL SPDLOG_NO_TLS)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE "${SIEGE_WEB_INCLUDE_DIR}")
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${SIEGE_WEB_SQLITE}"
  INTERFACE_INCLUDE_DIRECTORIES "${SIEGE_WEB_INCLUDE_DIR}")
