# The browser build (emcmake): the libraries come from Debian's own sources, built once into
# build-web/deps/prefix by scripts/web-deps.sh, and are passed by path; naming them with -l would
# pick emscripten's ports, which download their sources at build time.

# scripts/web-deps.sh builds into $TB_WEB_DEPS when it is set, so the prefix is looked for there too.
if(DEFINED ENV{TB_WEB_DEPS})
  set(tb_web_deps_default "$ENV{TB_WEB_DEPS}/prefix")
else()
  set(tb_web_deps_default "${CMAKE_SOURCE_DIR}/build-web/deps/prefix")
endif()
set(TB_WEB_DEPS "${tb_web_deps_default}" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${TB_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in ${TB_WEB_DEPS}: run scripts/web-deps.sh (make web does)")
endif()
set(TB_WEB_EXCEPTIONS "wasm" CACHE STRING "How C++ exceptions are thrown and caught: wasm (native), js or none")
set_property(CACHE TB_WEB_EXCEPTIONS PROPERTY STRINGS wasm js none)
if(TB_WEB_EXCEPTIONS STREQUAL "wasm")
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
elseif(TB_WEB_EXCEPTIONS STREQUAL "js")
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
elseif(NOT TB_WEB_EXCEPTIONS STREQUAL "none")
  message(FATAL_ERROR "TB_WEB_EXCEPTIONS is wasm, js or none, not ${TB_WEB_EXCEPTIONS}")
endif()
set(TB_BUILD_TESTS OFF CACHE BOOL "" FORCE)
# Every byte of the page is downloaded on a phone: the browser build is made for size. Against -O3 it
# takes a sixth off the wasm, and a frame's game logic is a small part of a browser frame.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz")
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

# The game draws only its own texts, ASCII with a dash and an ellipsis here and there (the tests hold
# them to this list), and the names players may give files are never drawn; the fonts keep that and
# Latin-1 with the common dashes and quotes, hinting included so the letters look as they do in the
# window. A whole DejaVu face is twenty times larger.
function(tb_add_web_fonts)
  find_program(TB_PYFTSUBSET pyftsubset)
  if(NOT TB_PYFTSUBSET)
    message(FATAL_ERROR "pyftsubset not found: run scripts/setup.sh web (Debian's fonttools)")
  endif()
  set(TB_WEB_FONT_CHARACTERS "U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2026")
  set(TB_WEB_FONTS)
  foreach(font IN ITEMS TB_FONT_PATH TB_FONT_BOLD_PATH)
    get_filename_component(name "${${font}}" NAME)
    set(out "${CMAKE_BINARY_DIR}/fonts/${name}")
    add_custom_command(OUTPUT "${out}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/fonts"
      COMMAND "${TB_PYFTSUBSET}" "${${font}}" "--unicodes=${TB_WEB_FONT_CHARACTERS}" "--output-file=${out}"
      DEPENDS "${${font}}" VERBATIM)
    list(APPEND TB_WEB_FONTS "${out}")
  endforeach()
  add_custom_target(tb_web_fonts DEPENDS ${TB_WEB_FONTS})
  set(TB_WEB_FONTS ${TB_WEB_FONTS} PARENT_SCOPE)
endfunction()

# The page: index.html with index.js, index.wasm and index.data (levels and fonts) beside it.
function(tb_add_web_page)
  tb_add_web_fonts()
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
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts@/fonts"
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
  add_dependencies(tumbleberry tb_web_fonts)
  set_property(TARGET tumbleberry APPEND PROPERTY LINK_DEPENDS "${shell}" "${bridge}" ${TB_WEB_FONTS})

  # The installed page's icons are painted as the Android package's are, by the same program built
  # for node; then the manifest and the service worker, versioned by what the page's files hold.
  add_executable(tb_web_art android/art/AndroidArt.cpp)
  target_link_libraries(tb_web_art PRIVATE tb_content tb_sdl tb_warnings)
  target_link_options(tb_web_art PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    # (node's own fetch cannot read a file path, which the asynchronous start would hand it)
    -sWASM_ASYNC_COMPILATION=0)
  add_dependencies(tumbleberry tb_web_art)
  add_custom_command(TARGET tumbleberry POST_BUILD
    COMMAND node "$<TARGET_FILE:tb_web_art>" --web "${TB_WEB_PAGE_DIR}"
    COMMAND node "${CMAKE_SOURCE_DIR}/web/finish-page.mjs" "${TB_WEB_PAGE_DIR}"
    VERBATIM)
  set_property(TARGET tumbleberry APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/web/sw.js" "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" "${CMAKE_SOURCE_DIR}/web/finish-page.mjs")
endfunction()
