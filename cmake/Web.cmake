# The browser build: configured by scripts/web.sh with emcmake, against the libraries it built for the
# browser. `juggle_web` is the site's program (juggle.js, juggle.wasm, juggle.data in web/ of the build
# folder); `juggle_web_bench` is the frame benchmark as a plain program for a browser.

# The libraries are built static; their static targets stand in for the names the game links.
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

set(JUGGLE_WEB_FONTS "" CACHE PATH "Folder of the font files packed into the site")

juggle_library(juggle_web_platform DIRS engine/platform/web LINK juggle_sdl PRIVATE SDL2::SDL2)

set(juggle_web_link
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
  -sDISABLE_EXCEPTION_CATCHING=0
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/engine/platform/web/library_juggle.js"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,UTF8ToString]"
  -lidbfs.js)

add_executable(juggle_web app/web/WebMain.cpp)
target_link_libraries(juggle_web PRIVATE juggle_web_platform juggle_app)
set(juggle_web_packed
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/scenes")
if(JUGGLE_WEB_FONTS)
  list(APPEND juggle_web_packed "SHELL:--preload-file ${JUGGLE_WEB_FONTS}@/fonts")
endif()
target_link_options(juggle_web PRIVATE ${juggle_web_link} ${juggle_web_packed})
set_target_properties(juggle_web PROPERTIES OUTPUT_NAME juggle SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
# The packed files are read at link time: a changed scene or sprite relinks.
file(GLOB_RECURSE juggle_web_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/scenes/*)
set_property(TARGET juggle_web APPEND PROPERTY LINK_DEPENDS ${juggle_web_data})

if(EXISTS ${CMAKE_SOURCE_DIR}/bench/FrameCost.cpp)
  add_executable(juggle_web_bench bench/FrameCost.cpp)
  target_link_libraries(juggle_web_bench PRIVATE juggle_app)
  target_link_options(juggle_web_bench PRIVATE ${juggle_web_link}
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/scenes" "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/sounds@/assets/sounds")
  set_target_properties(juggle_web_bench PROPERTIES OUTPUT_NAME frame_cost SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
