# lumeno_add_test(<name> [SERIAL] [DESKTOP] SOURCES <files...> LIBRARIES <targets...>)
# One test executable beside the code it tests, each case discovered by CTest. SERIAL keeps its cases
# from running beside any other test (they share the screen and the pointer). DESKTOP's cases make real
# windows on the Windows desktop: one such test program at a time owns it.
function(lumeno_add_test name)
    if(NOT LUMENO_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "SERIAL;DESKTOP" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gmock GTest::gtest_main)
    # A cross build lists its cases when CTest runs, through the emulator (Wine), whose prefix the
    # test script makes after the build.
    set(mode POST_BUILD)
    if(CMAKE_CROSSCOMPILING)
        set(mode PRE_TEST)
    endif()
    if(ARG_SERIAL)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${mode} PROPERTIES RUN_SERIAL TRUE)
    elseif(ARG_DESKTOP)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${mode}
            PROPERTIES RESOURCE_LOCK windows_desktop)
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${mode})
    endif()
endfunction()

# lumeno_add_fuzzer(<name> SOURCES <files...> LIBRARIES <targets...>)
# A libFuzzer target, built only by the fuzz preset (LUMENO_FUZZ, clang); scripts/fuzz-*.sh run it.
function(lumeno_add_fuzzer name)
    if(NOT LUMENO_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
