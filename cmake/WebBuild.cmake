# The browser build (emcmake, through tools/web.sh): the libraries come from tools/web-deps.sh's
# prefix, exceptions are caught as on the desktop, and the game becomes a page with its assets
# and fonts packed beside it. Exceptions are WebAssembly's own (no calls out to JavaScript
# around every call that may throw: a smaller, quicker module), as every browser has had since
# 2022; the same seeds play the same.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The same targets as the desktop's pkg-config ones, from the libraries' own CMake packages.
find_package(SDL2 CONFIG REQUIRED)
find_package(freetype CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
# SDL2_image was built with its bundled PNG reader and writer; its package still asks for libpng
# unless a target of that name exists.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(box2d REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(Threads REQUIRED)
find_path(HEXFALL_LIBMD_INCLUDE md5.h REQUIRED)
find_library(HEXFALL_LIBMD md REQUIRED)
foreach(pair SDL2:SDL2::SDL2-static SDL2_TTF:SDL2_ttf::SDL2_ttf-static
             SDL2_IMAGE:SDL2_image::SDL2_image-static LIBMD:${HEXFALL_LIBMD})
  string(REPLACE ":" ";" pair "${pair}")
  list(POP_FRONT pair name)
  string(JOIN "::" library ${pair})
  add_library(PkgConfig::${name} INTERFACE IMPORTED)
  target_link_libraries(PkgConfig::${name} INTERFACE ${library})
endforeach()
target_include_directories(PkgConfig::LIBMD INTERFACE ${HEXFALL_LIBMD_INCLUDE})

set(HEXFALL_WEB_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
# The page packs only the glyphs the game's texts use (Latin, its punctuation, arrows and a few
# signs), with their hinting and kerning: a tenth of the fonts' size, the same pixels.
find_program(HEXFALL_PYFTSUBSET pyftsubset REQUIRED)
set(HEXFALL_WEB_GLYPHS "U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+2190-2193,U+2212,U+20AC")
set(HEXFALL_WEB_FONT_DIR ${CMAKE_BINARY_DIR}/web-fonts)
file(MAKE_DIRECTORY ${HEXFALL_WEB_FONT_DIR})
set(HEXFALL_WEB_FONT_FILES)
foreach(font IN LISTS HEXFALL_WEB_FONTS)
  get_filename_component(name ${font} NAME)
  set(subset ${HEXFALL_WEB_FONT_DIR}/${name})
  add_custom_command(OUTPUT ${subset}
    COMMAND ${HEXFALL_PYFTSUBSET} ${font} --unicodes=${HEXFALL_WEB_GLYPHS} --legacy-kern
            --layout-features=* --output-file=${subset}
    DEPENDS ${font}
    COMMENT "Keeping the game's glyphs of ${name}"
    VERBATIM)
  list(APPEND HEXFALL_WEB_FONT_FILES ${subset})
endforeach()
add_custom_target(hexfall_web_fonts DEPENDS ${HEXFALL_WEB_FONT_FILES})

# JavaScript helpers SDL's audio calls by name; a file keeps their "$" names out of the shell
# that runs the link.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.json
  "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# Makes `target` the page: index.html from app/web/shell.html, with index.js, index.wasm and
# index.data (the assets at /assets, the fonts at their desktop paths) in <build>/web; then the
# site in <build>/site (tools/web-site.py: content-named files, their brotli and gzip copies, the
# manifest, icons and service worker), which tools/web.sh serves.
function(hexfall_web_target target)
  set(shell ${PROJECT_SOURCE_DIR}/app/web/shell.html)
  set(library ${PROJECT_SOURCE_DIR}/app/web/library.js)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME index
    SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web
    # The site's sources too, so that a change to them writes the site again.
    LINK_DEPENDS "${shell};${library};${PROJECT_SOURCE_DIR}/app/web/service-worker.js;${PROJECT_SOURCE_DIR}/app/web/manifest.webmanifest;${PROJECT_SOURCE_DIR}/tools/web-site.py;${PROJECT_SOURCE_DIR}/tools/web_icons.py")
  set(packed "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
  # The notes and the balance plots beside the tuning files are for the people who tune it.
  foreach(pattern *.md *.png *.csv)
    list(APPEND packed "SHELL:--exclude-file ${pattern}")
  endforeach()
  # Each font's subset sits where the desktop finds the whole font.
  foreach(font IN LISTS HEXFALL_WEB_FONTS)
    get_filename_component(name ${font} NAME)
    list(APPEND packed "SHELL:--preload-file ${HEXFALL_WEB_FONT_DIR}/${name}@${font}")
  endforeach()
  add_dependencies(${target} hexfall_web_fonts)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${HEXFALL_WEB_FONT_FILES})
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${shell}"
    "SHELL:--js-library ${library}"
    ${packed}
    -sMINIFY_HTML=0
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0
    -lidbfs.js
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json"
    "SHELL:-sEXPORTED_RUNTIME_METHODS=FS,ENV")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/web-site.py ${CMAKE_BINARY_DIR}/web
            ${CMAKE_BINARY_DIR}/site ${PROJECT_SOURCE_DIR}/app/web
    COMMENT "Writing the site: content-named files, compressed copies, manifest, service worker"
    VERBATIM)
endfunction()
