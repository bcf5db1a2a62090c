# The game as a page's script (included by app/CMakeLists.txt when STILLFRAME_WEB is on):
# dist/ gets game.js, game.wasm, game.data (content and font, packed) and index.html.
set(WEB_DIST ${CMAKE_BINARY_DIR}/dist)
# The paths the native game reads, so no code asks which build it is: the content folder is
# given at build time, and the default font is looked for where Debian puts it.
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_compile_definitions(stillframe_app PUBLIC STILLFRAME_CONTENT_DIR="/content")

file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set(WEB_KEEP ${PROJECT_SOURCE_DIR}/web/keep-js-functions.json)
set_target_properties(stillframe PROPERTIES
    OUTPUT_NAME game
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${WEB_DIST}
    # Packed at link, so a changed content file links again.
    LINK_DEPENDS "${WEB_CONTENT};${WEB_KEEP};${PROJECT_SOURCE_DIR}/engine/store/StoreWeb.js")
target_link_options(stillframe PRIVATE
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT}"
    -sALLOW_MEMORY_GROWTH=1
    # The browser test reads the store through StillframeStoreInt (app/WebLoop.cpp).
    -sEXPORTED_RUNTIME_METHODS=ccall
    # SDL's audio calls these from its inline JavaScript, where the linker cannot see them.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_KEEP})

add_custom_command(OUTPUT ${WEB_DIST}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/index.html ${WEB_DIST}/index.html
    DEPENDS ${PROJECT_SOURCE_DIR}/web/index.html)
add_custom_target(stillframe_page ALL DEPENDS ${WEB_DIST}/index.html)
