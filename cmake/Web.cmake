# The browser build (emcmake): the libraries come from Debian's own sources, built once into
# build-web/deps/prefix by scripts/web-deps.sh, and are passed by path; naming them with -l would
# pick emscripten's ports, which download their sources at build time.

set(TB_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${TB_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in ${TB_WEB_DEPS}: run scripts/web-deps.sh (make web does)")
endif()
set(TB_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(TB_BUILD_BENCH OFF CACHE BOOL "" FORCE)

add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TB_WEB_DEPS}/include")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TB_WEB_DEPS}/include")
add_library(pugixml::pugixml STATIC IMPORTED)
set_target_properties(pugixml::pugixml PROPERTIES IMPORTED_LOCATION "${TB_WEB_DEPS}/lib/libpugixml.a"
                                                  INTERFACE_INCLUDE_DIRECTORIES "${TB_WEB_DEPS}/include")

add_library(tb_web_sdl INTERFACE)
target_include_directories(tb_web_sdl INTERFACE "${TB_WEB_DEPS}/include/SDL2")
target_link_libraries(tb_web_sdl INTERFACE
  "${TB_WEB_DEPS}/lib/libSDL2_ttf.a" "${TB_WEB_DEPS}/lib/libfreetype.a"
  "${TB_WEB_DEPS}/lib/libSDL2_mixer.a" "${TB_WEB_DEPS}/lib/libSDL2.a")

# The page: index.html with index.js, index.wasm and index.data (levels and fonts) beside it.
function(tb_add_web_page)
  add_executable(tumbleberry app/web/WebMain.cpp)
  target_link_libraries(tumbleberry PRIVATE tb_app tb_web_sdl tb_warnings)
  set(TB_WEB_PAGE_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page's files go")
  set_target_properties(tumbleberry PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                                               RUNTIME_OUTPUT_DIRECTORY "${TB_WEB_PAGE_DIR}")
  set(shell "${CMAKE_SOURCE_DIR}/web/shell.html")
  set(bridge "${CMAKE_SOURCE_DIR}/web/bridge.js")
  target_link_options(tumbleberry PRIVATE
    "SHELL:--shell-file ${shell}"
    "SHELL:--pre-js ${bridge}"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${TB_FONT_PATH}@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${TB_FONT_BOLD_PATH}@/fonts/DejaVuSans-Bold.ttf"
    -lidbfs.js
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0
    -sMINIFY_HTML=0
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','stringToUTF8','lengthBytesUTF8']"
    # SDL's sound needs these two and does not say so; they are named in a file, since a '$' does
    # not pass through make and the shell unharmed.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json")
  set_property(TARGET tumbleberry APPEND PROPERTY LINK_DEPENDS "${shell}" "${bridge}")
endfunction()
