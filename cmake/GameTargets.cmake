# Shared flags for every target we write.
add_library(game_options INTERFACE)
target_compile_options(game_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                              -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Newer clang flags the standard library's own stable_sort (GCC 12's headers) as using a
    # deprecated helper; nothing of ours is deprecated.
    target_compile_options(game_options INTERFACE -Wno-deprecated-declarations)
endif()
if(GAME_WERROR)
    target_compile_options(game_options INTERFACE -Werror)
endif()
if(GAME_SANITIZE)
    target_compile_options(game_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined)
    target_link_options(game_options INTERFACE -fsanitize=address,undefined)
endif()
if(GAME_SANITIZE_THREAD)
    if(GAME_SANITIZE)
        message(FATAL_ERROR "GAME_SANITIZE_THREAD and GAME_SANITIZE cannot be combined")
    endif()
    target_compile_options(game_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(game_options INTERFACE -fsanitize=thread)
endif()
if(GAME_BUILD_FUZZ)
    # Coverage for libFuzzer in every library, so the targets explore the code they call.
    target_compile_options(game_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
target_include_directories(game_options INTERFACE ${PROJECT_SOURCE_DIR})

# game_library(NAME SOURCES ... [LIBS ...]): one library target per folder.
function(game_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC game_options ${ARG_LIBS})
endfunction()

# game_test(NAME SOURCES ... [LIBS ...] [TIMEOUT SECONDS]): a GoogleTest program registered with
# CTest; TIMEOUT raises the preset's limit for each of its tests (long sessions on a busy machine).
function(game_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE game_options ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    set(properties ENVIRONMENT "GAME_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
    if(ARG_TIMEOUT)
        list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
    # Grouped by the top folder under tests/, so a build can make one group (the tsan preset's
    # engine, data and paint tests).
    file(RELATIVE_PATH below ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" group "${below}")
    set_property(GLOBAL APPEND PROPERTY GAME_TESTS_${group} ${name})
endfunction()

# game_bench(NAME SOURCES ... [LIBS ...]): a Google Benchmark program.
function(game_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    # Every bench counts heap allocations (bench/support/Allocations.h).
    target_link_libraries(${name} PRIVATE game_options bench_allocations ${ARG_LIBS} benchmark::benchmark
                                          benchmark::benchmark_main)
endfunction()

# add_subdirectories_with_lists(): every child folder with its own CMakeLists.txt, in name order.
function(add_child_folders)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
