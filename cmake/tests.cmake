# One test program per folder (tests/source/platform gives test_platform), and one benchmark per file
# of bench/. They are built by the targets "tests" and "benchmarks", not by default.

enable_testing()
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

# Tests find their fixtures through this link, so that no absolute path is compiled in.
file(CREATE_LINK ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/checkout SYMBOLIC)

file(GLOB support_sources CONFIGURE_DEPENDS tests/support/*.cpp)
add_library(test_support STATIC EXCLUDE_FROM_ALL ${support_sources})
target_link_libraries(test_support PUBLIC GTest::gmock GTest::gtest)
quillmarrow_use_profile(test_support test)

add_custom_target(tests)
foreach(folder IN LISTS all_folders)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS tests/${folder}/*.cpp)
    if(NOT sources)
        continue()
    endif()
    quillmarrow_library_name(${folder} name)
    add_executable(test_${name} EXCLUDE_FROM_ALL ${sources})
    target_link_libraries(test_${name} PRIVATE test_support GTest::gtest_main)
    if(TARGET ${name} AND NOT folder MATCHES "^host/")
        target_link_libraries(test_${name} PRIVATE ${name})
    endif()
    if(TARGET PkgConfig::${name}_packages)
        target_link_libraries(test_${name} PRIVATE PkgConfig::${name}_packages)
    endif()
    target_link_libraries(test_${name} PRIVATE quillmarrow-host)
    quillmarrow_use_profile(test_${name} test)
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES TIMEOUT 900)
    add_dependencies(tests test_${name})
endforeach()

add_custom_target(benchmarks)
file(GLOB benchmark_sources CONFIGURE_DEPENDS bench/*.cpp)
foreach(source IN LISTS benchmark_sources)
    get_filename_component(name ${source} NAME_WE)
    add_executable(bench_${name} EXCLUDE_FROM_ALL ${source})
    target_link_libraries(bench_${name} PRIVATE test_support ${game_libraries} quillmarrow-host
        benchmark::benchmark_main)
    quillmarrow_use_profile(bench_${name} engine)
    add_dependencies(benchmarks bench_${name})
endforeach()

# These tests run what the build has made.
add_dependencies(test_app quillmarrow data)
add_dependencies(test_tools_drive quillmarrow-drive data)
