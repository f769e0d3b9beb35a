# The browser build (emcmake, through tools/web.sh): the libraries come from tools/web-deps.sh's
# prefix, exceptions are caught as on the desktop, and the game becomes a page with its assets
# and fonts packed beside it.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(HEXFALL_WEB_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

# Makes `target` the page: index.html from app/web/shell.html, with index.js, index.wasm and
# index.data (the assets at /assets, the fonts at their desktop paths) in <build>/web.
function(hexfall_web_target target)
  set(shell ${PROJECT_SOURCE_DIR}/app/web/shell.html)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME index
    SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web
    LINK_DEPENDS "${shell}")
  set(packed "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
  foreach(font IN LISTS HEXFALL_WEB_FONTS)
    list(APPEND packed "SHELL:--preload-file ${font}@${font}")
  endforeach()
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${shell}"
    ${packed}
    -sMINIFY_HTML=0
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0
    -lidbfs.js
    "SHELL:-sEXPORTED_RUNTIME_METHODS=FS,ENV")
endfunction()
