# game_module(<target> [DEPS libs...])
# A static library of every .cpp below the calling folder.
function(game_module target)
    cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT srcs)
        # Headers only (or a module just begun).
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${M_DEPS})
        return()
    endif()
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

# game_tests(<target> DIR <folder under tests/> [EXCLUDE <folders under tests/>...] [DEPS libs...])
# One GoogleTest binary of every .cpp below tests/<folder> (less the excluded folders, which have binaries of
# their own), registered with CTest.
function(game_tests target)
    cmake_parse_arguments(M "" "DIR" "EXCLUDE;DEPS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${M_DIR}/*.cpp)
    foreach(ex IN LISTS M_EXCLUDE)
        list(FILTER srcs EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/tests/${ex}/")
    endforeach()
    if(NOT srcs)
        return()
    endif()
    add_executable(${target} ${srcs})
    target_link_libraries(${target} PRIVATE test_support ${M_DEPS} GTest::gtest GTest::gmock)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    # Every case starts a process of its own: without position independence the loader has no millions of
    # relocations to apply to a sanitizer build first.
    target_link_options(${target} PRIVATE -no-pie)
    # Each GoogleTest case is a CTest test of its own (listed when the tests run, so a build stays quick).
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        PROPERTIES TIMEOUT 600 ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# game_bench(<target> SOURCES files... [DEPS libs...])
function(game_bench target)
    cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${target} ${M_SOURCES})
    target_link_libraries(${target} PRIVATE ${M_DEPS} benchmark::benchmark)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
