# The browser build (Emscripten): twinroll.html, .js, .wasm and the packaged content (.data). Configured by
# scripts/web-build with the libraries scripts/web-setup built into TWINROLL_WEB_PREFIX. The desktop-only
# libraries stay out behind the engine's own interfaces: libcurl (remote configuration), libnotify,
# fontconfig and SDL2_image (screenshots) have stand-in headers under cmake/web/include; the ad worker (a page
# has no threads) and SDL2_mixer have *_browser.cpp sources. Tests, benchmarks and the install layout are the
# native build's.

set(TWINROLL_WEB_PREFIX "" CACHE PATH "Where scripts/web-setup installed the WebAssembly libraries")
if(NOT TWINROLL_WEB_PREFIX OR NOT EXISTS "${TWINROLL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser build needs the libraries of scripts/web-setup: pass -DTWINROLL_WEB_PREFIX=<cache>/prefix "
                      "(scripts/web-build does)")
endif()
set(WEB_PREFIX "${TWINROLL_WEB_PREFIX}")

# Exceptions carry the game's content errors, so they stay on (Emscripten turns them off by default).
set(WEB_FLAGS -fexceptions)
add_compile_options(${WEB_FLAGS} -Wall -Wno-missing-field-initializers -Wno-deprecated-experimental-coroutine)
add_link_options(${WEB_FLAGS})

# The browser's virtual file system: content at /content, the player's store at /save (IndexedDB).
set(WEB_DEFINITIONS TWINROLL_CONTENT_DIR="/content" TWINROLL_INSTALL_CONTENT_DIR="/content"
    TWINROLL_VERSION="${PROJECT_VERSION}" FMT_HEADER_ONLY)

set(WEB_INCLUDES
  ${CMAKE_SOURCE_DIR}/src
  ${CMAKE_SOURCE_DIR}/cmake/web/include   # stand-ins first: <coroutine>, fontconfig, libnotify, SDL2_image
  ${WEB_PREFIX}/include
  ${WEB_PREFIX}/include/SDL2)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
# Replaced by their browser stand-ins (the *_browser.cpp files beside them, empty in the native build).
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "src/engine/services/ads/ad_worker\\.cpp$")
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "src/engine/audio/mixer_backend\\.cpp$")
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp)
file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)

# Coroutines hand over to each other with tail calls (current Chrome and Firefox, recent Safari), so the files
# that write coroutines are compiled with them; the rest of the game is left as plain calls.
foreach(source ${ENGINE_SOURCES} ${GAME_SOURCES})
  file(STRINGS ${source} coroutine_lines REGEX "co_await|co_return|co_yield" LIMIT_COUNT 1)
  if(coroutine_lines)
    set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -mtail-call)
  endif()
endforeach()

foreach(lib twinroll_engine twinroll_game)
  if(lib STREQUAL twinroll_engine)
    add_library(${lib} STATIC ${ENGINE_SOURCES})
  else()
    add_library(${lib} STATIC ${GAME_SOURCES})
  endif()
  target_include_directories(${lib} PUBLIC ${WEB_INCLUDES})
  target_compile_definitions(${lib} PUBLIC ${WEB_DEFINITIONS})
endforeach()

add_executable(twinroll ${APP_SOURCES})
set_target_properties(twinroll PROPERTIES SUFFIX ".html")
target_include_directories(twinroll PRIVATE ${WEB_INCLUDES})
target_compile_definitions(twinroll PRIVATE ${WEB_DEFINITIONS})

# The content the game reads, with the font the desktop finds through fontconfig, packed into twinroll.data.
# Level solutions ride along: the browser test plays them from the page's URL.
set(WEB_FONT_DIR "${WEB_PREFIX}/share/fonts")
set(WEB_LINK_OPTIONS
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${WEB_FONT_DIR}@/content/fonts"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/fixtures"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s INVOKE_RUN=0"
  "SHELL:-s EXIT_RUNTIME=0"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain']"
  "SHELL:-s MIN_WEBGL_VERSION=1"
  # Emscripten 3.1.6 cannot run its HTML minifier (it passes it a list); the page is small anyway.
  "SHELL:-s MINIFY_HTML=0"
  # SDL's audio resumes the page's audio context at the first touch or key (browsers start it suspended).
  # (The names start with '$', so they are read from a file rather than through the shell.)
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library_funcs.json"
  -lidbfs.js)
target_link_options(twinroll PRIVATE ${WEB_LINK_OPTIONS})
# Components register themselves from static initialisers, so both libraries are linked in whole.
target_link_libraries(twinroll PRIVATE
  -Wl,--whole-archive twinroll_game twinroll_engine -Wl,--no-whole-archive
  ${WEB_PREFIX}/lib/libSDL2_ttf.a ${WEB_PREFIX}/lib/libfreetype.a ${WEB_PREFIX}/lib/libSDL2.a
  ${WEB_PREFIX}/lib/libbox2d.a ${WEB_PREFIX}/lib/libsqlite3.a)
# The page and the packed content are made at link time: a change to either links again.
file(GLOB_RECURSE WEB_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET twinroll APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html ${WEB_CONTENT_FILES})
