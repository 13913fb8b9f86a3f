# The WebAssembly build: the same targets as the native build, linked against
# the libraries scripts/build-web-deps.sh built into KELVORA_WEB_DEPS (a prefix
# with include/ and lib/). Emscripten's own ports are not used: they download.

set(KELVORA_WEB_DEPS "" CACHE PATH "Prefix of the WebAssembly builds of the game's libraries")
if(NOT EXISTS "${KELVORA_WEB_DEPS}/lib/libSDL2.a")
    message(FATAL_ERROR "KELVORA_WEB_DEPS (${KELVORA_WEB_DEPS}) has no libraries; run scripts/build-web-deps.sh")
endif()

# The toolchain's C++ library has coroutines only as <experimental/coroutine>, and
# lacks a few other C++20 parts (web/compat/web_compat.h).
add_compile_options(-fcoroutines-ts)
# That clang calls its own coroutine support deprecated; it is the only one it has.
add_compile_options(-Wno-deprecated-experimental-coroutine)
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/web/compat")
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/web_compat.h>")

# The native build's GCC does not warn about unused constants; this clang would
# fail the web build on code that builds everywhere else.
add_compile_options(-Wno-unused-const-variable)

# C++ exceptions are caught in a few places (JSON parsing): keep catching on, with the
# WebAssembly's own exceptions. The toolchain's default (catching through JavaScript)
# sends every call that may throw past a destructor out through a JavaScript wrapper:
# the solver's flights ran at a third of their speed.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# One imported target per library, under the names the native build uses.
function(kelvora_web_library target)
    set(paths "")
    foreach(name IN LISTS ARGN)
        set(lib "${KELVORA_WEB_DEPS}/lib/lib${name}.a")
        if(NOT EXISTS "${lib}")
            message(FATAL_ERROR "missing ${lib}; rebuild with scripts/build-web-deps.sh")
        endif()
        list(APPEND paths "${lib}")
    endforeach()
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${KELVORA_WEB_DEPS}/include;${KELVORA_WEB_DEPS}/include/SDL2"
        INTERFACE_LINK_LIBRARIES "${paths}")
endfunction()

kelvora_web_library(PkgConfig::SDL2 SDL2_image SDL2_ttf SDL2 freetype png16 z)
kelvora_web_library(PkgConfig::SODIUM sodium)
kelvora_web_library(fmt::fmt fmt)
kelvora_web_library(nlohmann_json::nlohmann_json)
kelvora_web_library(PkgConfig::SIGC sigc-3.0)
set_property(TARGET PkgConfig::SIGC APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
    "${KELVORA_WEB_DEPS}/include/sigc++-3.0" "${KELVORA_WEB_DEPS}/lib/sigc++-3.0/include")

# A program the build runs under node on the build machine's files. (Not through the
# toolchain's emulator setting: emcmake adds a flag to it that newer node refuses.)
find_program(KELVORA_NODE NAMES node nodejs REQUIRED)
set(KELVORA_TOOL_RUNNER "${KELVORA_NODE}")
function(kelvora_web_tool target)
    # Compiled at once: its loader would otherwise fetch() the .wasm, which node cannot from a path.
    target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0)
endfunction()

# The page around the game, in KELVORA_WEB_OUT: index.html, sw.js, the manifest and
# icons, kelvora.js/.wasm, and kelvora.data with kelvora-data.js (the assets, mounted
# at /assets; packed apart from the link so new content needs no relink). They are
# made in page-raw/ and stamped into KELVORA_WEB_OUT under content-hashed names.
set(KELVORA_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Folder of the finished web page")
function(kelvora_web_page target)
    set(raw "${CMAKE_BINARY_DIR}/page-raw")
    set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${raw}")
    target_link_options(${target} PRIVATE
        -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1
        -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
        -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,ccall
        -sEXPORTED_FUNCTIONS=_main,_kv_web_back,_kv_web_visibility,_kv_web_touch,_kv_web_node,_kv_web_text,_kv_web_key,_kv_web_context_restored
        # SDL's audio calls these from its JavaScript (emscripten's own SDL port would add them).
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl-library-funcs.json"
        -lidbfs.js "--pre-js=${PROJECT_SOURCE_DIR}/web/pre.js"
        "--pre-js=${PROJECT_SOURCE_DIR}/web/audio-output.js"
        "--js-library=${PROJECT_SOURCE_DIR}/web/gl-fixes.js")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
        "${PROJECT_SOURCE_DIR}/web/pre.js" "${PROJECT_SOURCE_DIR}/web/audio-output.js"
        "${PROJECT_SOURCE_DIR}/web/gl-fixes.js")
    find_program(KELVORA_FILE_PACKAGER file_packager HINTS "${EMSCRIPTEN_ROOT_PATH}/tools" REQUIRED NO_CMAKE_FIND_ROOT_PATH)
    # What the game never reads stays out of the download (notes for people, test levels),
    # and so do the sounds, which the game makes as they are first played.
    add_custom_target(${target}_page ALL
        COMMAND ${CMAKE_COMMAND} -E make_directory "${raw}"
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${PROJECT_SOURCE_DIR}/web/page" "${raw}"
        COMMAND "${KELVORA_FILE_PACKAGER}" "${raw}/kelvora.data"
                "--preload" "${KELVORA_ASSET_BUILD_DIR}@/assets"
                "--exclude" "*.md" "*.wav" "${KELVORA_ASSET_BUILD_DIR}/levels/tests"
                "--js-output=${raw}/kelvora-data.js" > /dev/null
        COMMAND "${KELVORA_NODE}" "${PROJECT_SOURCE_DIR}/web/stamp.mjs" "${raw}" "${KELVORA_WEB_OUT}"
        DEPENDS kelvora_assets ${target}
        COMMENT "Packing the assets and stamping the web page")
endfunction()
