# The browser build: included by the top-level CMakeLists.txt under emscripten (the `web` preset)
# in place of the window, the desktop executable, the tests and the benchmarks. It makes
# build/web/page/: the page and its script (web/), the program (carfactory.js, carfactory.wasm)
# and the packed data (carfactory.data, the assets folder mounted at /assets).
carfactory_library(carfactory_app DIRS app EXCLUDE app/main app/game_app.cpp DEPS game)

# The page in the window's place; it hands the engine its events the way the window does.
carfactory_library(engine_web DIRS engine/web DEPS engine_runtime engine_renderer engine_audio_openal)
target_sources(engine_web PRIVATE ${CMAKE_SOURCE_DIR}/engine/window/window_event.cpp)

set(page_dir ${CMAKE_BINARY_DIR}/page)
add_executable(carfactory_web web/main.cpp web/touch_relay.cpp web/stb_implementation.cpp)
# Debian's stb headers are not written for -Wall -Wextra -Werror.
set_source_files_properties(web/stb_implementation.cpp PROPERTIES COMPILE_OPTIONS -w)
target_link_libraries(carfactory_web PRIVATE carfactory_app engine_web)
set_target_properties(carfactory_web PROPERTIES OUTPUT_NAME carfactory SUFFIX ".js"
                                                RUNTIME_OUTPUT_DIRECTORY ${page_dir})
# Everything under assets/, the sounds included.
file(GLOB_RECURSE packed_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
target_link_options(carfactory_web PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_carfactory_status,_carfactory_autoplay,_carfactory_play_touches,_carfactory_frame_log
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
  --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets)
set_property(TARGET carfactory_web APPEND PROPERTY LINK_DEPENDS ${packed_assets})

# The page and its script beside the program.
foreach(file index.html page.js)
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${page_dir}/${file} COPYONLY)
endforeach()
