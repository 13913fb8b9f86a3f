# Helpers shared by the build files.

set(KELVORA_ASSET_BUILD_DIR "${CMAKE_BINARY_DIR}/assets")

# One engine folder becomes the static library kelvora_<name>: its own sources, plus those
# of its sdl/ subfolder (the parts that talk to SDL) or, in builds without SDL, the
# stand-ins of its nosdl/ subfolder.
function(kelvora_engine_module name)
    set(dir "${PROJECT_SOURCE_DIR}/src/engine/${name}")
    if(KELVORA_SDL)
        set(backend sdl)
    else()
        set(backend nosdl)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/${backend}/*.cpp")
    if(sources)
        add_library(kelvora_${name} STATIC ${sources})
        target_include_directories(kelvora_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${CMAKE_BINARY_DIR}/generated")
        target_link_libraries(kelvora_${name} PUBLIC ${ARGN})
        target_compile_definitions(kelvora_${name} PUBLIC
            KELVORA_BUILD_ASSETS="${KELVORA_ASSET_BUILD_DIR}")
    else()
        add_library(kelvora_${name} INTERFACE)
        target_include_directories(kelvora_${name} INTERFACE "${PROJECT_SOURCE_DIR}/src" "${CMAKE_BINARY_DIR}/generated")
        target_link_libraries(kelvora_${name} INTERFACE ${ARGN})
        target_compile_definitions(kelvora_${name} INTERFACE
            KELVORA_BUILD_ASSETS="${KELVORA_ASSET_BUILD_DIR}")
    endif()
endfunction()

# One game folder becomes the static library kelvora_game_<name> ("." is the top
# level: kelvora_game). It may include its own headers and those of the folders it
# names, and of theirs in turn; a check run by the build refuses any other.
function(kelvora_game_module folder)
    if(folder STREQUAL ".")
        set(target kelvora_game)
        file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/game/*.cpp")
        file(GLOB checked CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/game/*.cpp"
             "${PROJECT_SOURCE_DIR}/src/game/*.h")
    else()
        set(target kelvora_game_${folder})
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/game/${folder}/*.cpp")
        file(GLOB_RECURSE checked CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/game/${folder}/*.cpp"
             "${PROJECT_SOURCE_DIR}/src/game/${folder}/*.h")
    endif()
    set(allowed "")
    set(uses "")
    foreach(dep IN LISTS ARGN)
        list(APPEND allowed ${dep} ${KELVORA_GAME_USES_${dep}})
        list(APPEND uses kelvora_game_${dep})
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    set(KELVORA_GAME_USES_${folder} "${allowed}" PARENT_SCOPE)
    string(REPLACE ";" "," allowed_arg "${allowed}")
    string(MAKE_C_IDENTIFIER "${folder}" stamp_name)
    set(stamp "${CMAKE_BINARY_DIR}/layers/${stamp_name}.stamp")
    add_custom_command(OUTPUT "${stamp}"
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} "-DALLOWED=${allowed_arg}"
                "-DGAME_DIR=${PROJECT_SOURCE_DIR}/src/game" "-DSTAMP=${stamp}"
                -P "${PROJECT_SOURCE_DIR}/cmake/CheckGameLayers.cmake"
        DEPENDS ${checked} "${PROJECT_SOURCE_DIR}/cmake/CheckGameLayers.cmake"
        COMMENT "Checking the includes of src/game/${folder}")
    add_library(${target} STATIC ${sources} "${stamp}")
    target_link_libraries(${target} PUBLIC kelvora_engine ${uses})
endfunction()

# assets/ and the chosen font are copied next to the programs.
function(kelvora_copy_assets)
    set(font_candidates
        /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
        /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
    set(fallback_candidates /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
    set(font "")
    foreach(f IN LISTS font_candidates)
        if(NOT font AND EXISTS "${f}")
            set(font "${f}")
        endif()
    endforeach()
    set(fallback "")
    foreach(f IN LISTS fallback_candidates)
        if(NOT fallback AND EXISTS "${f}")
            set(fallback "${f}")
        endif()
    endforeach()
    if(NOT font)
        message(FATAL_ERROR "No game font found; run scripts/setup.sh")
    endif()
    set(made_sounds "")
    if(KELVORA_SOUND_MAKER)
        set(made_sounds "${CMAKE_BINARY_DIR}/sounds.stamp")
        add_custom_command(OUTPUT "${made_sounds}"
            COMMAND ${KELVORA_TOOL_RUNNER} "$<TARGET_FILE:${KELVORA_SOUND_MAKER}>"
                    "${KELVORA_ASSET_BUILD_DIR}/sounds"
            COMMAND ${CMAKE_COMMAND} -E touch "${made_sounds}"
            DEPENDS ${KELVORA_SOUND_MAKER}
            COMMENT "Synthesising the sounds")
    endif()
    add_custom_target(kelvora_assets ALL
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${PROJECT_SOURCE_DIR}/assets" "${KELVORA_ASSET_BUILD_DIR}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${KELVORA_ASSET_BUILD_DIR}/fonts"
        COMMAND ${CMAKE_COMMAND} -E copy "${font}" "${KELVORA_ASSET_BUILD_DIR}/fonts/game.ttf"
        COMMAND ${CMAKE_COMMAND} -E copy "${fallback}" "${KELVORA_ASSET_BUILD_DIR}/fonts/fallback.ttf"
        DEPENDS ${made_sounds}
        COMMENT "Copying assets and fonts")
endfunction()

# Every folder under tests/engine and tests/game becomes one test program.
function(kelvora_test_dir dir prefix)
    file(GLOB subdirs LIST_DIRECTORIES true "${dir}/*")
    foreach(sub IN LISTS subdirs)
        if(IS_DIRECTORY "${sub}")
            get_filename_component(leaf "${sub}" NAME)
            file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${sub}/*.cpp")
            if(sources)
                set(target "test_${prefix}_${leaf}")
                add_executable(${target} ${sources})
                target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
                target_link_libraries(${target} PRIVATE kelvora_game kelvora_test_support GTest::gtest GTest::gmock)
                add_dependencies(${target} kelvora_assets)
                gtest_discover_tests(${target}
                    DISCOVERY_MODE PRE_TEST
                    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
                    PROPERTIES ENVIRONMENT "${KELVORA_TEST_ENV}")
            endif()
        endif()
    endforeach()
endfunction()
