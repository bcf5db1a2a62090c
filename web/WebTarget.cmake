# The game as a page's script (included by app/CMakeLists.txt when STILLFRAME_WEB is on):
# dist/ gets game.js, game.wasm, game.data (what the first frame needs: content less the levels'
# pictures and the sounds, and the font), the pictures and sounds as files of their own
# (web/fetched-later.js fetches them after the first frame) and index.html.
set(WEB_DIST ${CMAKE_BINARY_DIR}/dist)
# The paths the native game reads, so no code asks which build it is: the content folder is
# given at build time, and the default font is looked for where Debian puts it. The font is
# DejaVu Sans cut to the game's languages (tools/subset_font.py).
set(WEB_FONT_PATH /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(WEB_FONT ${PROJECT_SOURCE_DIR}/web/DejaVuSans-subset.ttf)
target_compile_definitions(stillframe_app PUBLIC STILLFRAME_CONTENT_DIR="/content")

file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
# The folders of content/ that the first frame does without.
set(WEB_LATER_FOLDERS pictures sounds)
set(WEB_LATER)
foreach(folder IN LISTS WEB_LATER_FOLDERS)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
         ${PROJECT_SOURCE_DIR}/content/${folder}/*)
    list(APPEND WEB_LATER ${files})
endforeach()
list(TRANSFORM WEB_LATER PREPEND "\"/")
list(TRANSFORM WEB_LATER APPEND "\"")
list(JOIN WEB_LATER ",\n  " WEB_LATER_LIST)
set(WEB_LATER_FILES ${CMAKE_BINARY_DIR}/later-files.js)
file(CONFIGURE OUTPUT ${WEB_LATER_FILES}
     CONTENT "// The files web/fetched-later.js fetches after the first frame (web/WebTarget.cmake).\nModule.stillframeLaterFileList = [\n  @WEB_LATER_LIST@\n];\n")
set(WEB_LATER_JS ${PROJECT_SOURCE_DIR}/web/fetched-later.js)
set(WEB_LEAVE_MAIN_JS ${PROJECT_SOURCE_DIR}/web/leave-main.js)

set(WEB_KEEP ${PROJECT_SOURCE_DIR}/web/keep-js-functions.json)
set_target_properties(stillframe PROPERTIES
    OUTPUT_NAME game
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${WEB_DIST}
    # Packed at link, so a changed content file links again.
    LINK_DEPENDS "${WEB_CONTENT};${WEB_KEEP};${WEB_FONT};${WEB_LATER_JS};${WEB_LATER_FILES};${WEB_LEAVE_MAIN_JS};${PROJECT_SOURCE_DIR}/engine/store/StoreWeb.js")
target_link_options(stillframe PRIVATE
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/content/pictures"
    "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/content/sounds"
    "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT_PATH}"
    "SHELL:--pre-js ${WEB_LATER_FILES}"
    "SHELL:--pre-js ${WEB_LATER_JS}"
    "SHELL:--pre-js ${WEB_LEAVE_MAIN_JS}"
    -sALLOW_MEMORY_GROWTH=1
    # V8 compiles a wasm function on the page's main thread when it is first called, at a cost
    # of its own for each one, and the first frame calls thousands: tiny ones inlined into
    # their callers make the start cheaper (and game.wasm no larger gzipped). A large function
    # with one caller stays a function of its own, so that code the start never runs (main()'s
    # other modes, a reader's rare branches) is not compiled with the code it does.
    -sBINARYEN_EXTRA_PASSES=--always-inline-max-function-size=8,--one-caller-inline-max-function-size=200,--inlining-optimizing
    -sENVIRONMENT=web
    # By default the new WebGL context turns on every extension the browser offers, which made
    # the window open twice as slowly and the frames after it slower too; SDL's renderer draws
    # with WebGL 1 alone.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    # The browser test reads the store through StillframeStoreInt (app/WebLoop.cpp).
    -sEXPORTED_RUNTIME_METHODS=ccall
    # SDL's audio calls these from its inline JavaScript, where the linker cannot see them.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_KEEP})

# Those files beside the page, at the paths the game reads them from.
set(WEB_LATER_COPIES)
foreach(folder IN LISTS WEB_LATER_FOLDERS)
    list(APPEND WEB_LATER_COPIES COMMAND ${CMAKE_COMMAND} -E copy_directory
         ${PROJECT_SOURCE_DIR}/content/${folder} ${WEB_DIST}/content/${folder})
endforeach()
add_custom_command(TARGET stillframe POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_DIST}/content
    ${WEB_LATER_COPIES})
add_custom_command(OUTPUT ${WEB_DIST}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/index.html ${WEB_DIST}/index.html
    DEPENDS ${PROJECT_SOURCE_DIR}/web/index.html)
add_custom_target(stillframe_page ALL DEPENDS ${WEB_DIST}/index.html)
