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

# What a test holds at its peak, in MiB. scripts/setup.sh's run_tests starts as many tests at once as the memory
# holds by these (ctest's resource groups; a plain ctest leaves them out). The tests of the game and of the driver run
# a whole cabinet, but for the driver's hands, which play charts in the test's own process; a cabinet that makes
# megamix tracks holds its generator's source waves as well. The driver's fixtures CabinetPair, CabinetTrio and
# CabinetQuad run two, three or four of those at once, which take a processor each.
# Sanitized, three megamix cabinets together peak at about 9.4 GiB, more than three times one of them.
# ctest starts the tests of higher cost first. A kind's cost is about the seconds that one of its tests takes, so that
# the longest start first and none is left to run alone at the end: sanitized, the three-cabinet tests take longest,
# and started after the others they held the memory of two at a time for the last minutes of the run.
if(QUILLMARROW_SANITIZE)
    set(test_memory_mib 1000)
    set(cabinet_memory_mib 1700)
    set(megamix_cabinet_memory_mib 2600)
    set(trio_cabinet_memory_mib 3200)
    set(cabinet_cost 19)
    set(megamix_cabinet_cost 36)
    set(pair_cost 89)
    set(trio_cost 100)
    set(quad_cost 210)
else()
    set(test_memory_mib 600)
    set(cabinet_memory_mib 1400)
    set(megamix_cabinet_memory_mib 2400)
    set(trio_cabinet_memory_mib 2400)
    set(cabinet_cost 5)
    set(megamix_cabinet_cost 11)
    set(pair_cost 48)
    set(trio_cost 24)
    set(quad_cost 32)
endif()
set(group_filter CabinetPair.*:CabinetTrio.*:CabinetQuad.*)
set(hands_filter DataSet/Hands.*)
set(megamix_filter *egamix*:*generated*:*track_generator*)

# quillmarrow_discover_tests(TARGET FILTER PROCESSES MEMORY_MIB COST): the tests of TARGET that the Google Test
# filter chooses, each running that many processes.
function(quillmarrow_discover_tests target filter processes memory cost)
    math(EXPR memory "${processes} * ${memory}")
    gtest_discover_tests(${target} TEST_FILTER ${filter} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        NO_PRETTY_VALUES PROPERTIES TIMEOUT 900 PROCESSORS ${processes} RESOURCE_GROUPS memory:${memory} COST ${cost})
endfunction()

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
    if(folder STREQUAL tools/drive)
        quillmarrow_discover_tests(test_${name} -${group_filter}:${hands_filter}:${megamix_filter} 1
            ${cabinet_memory_mib} ${cabinet_cost})
        quillmarrow_discover_tests(test_${name} ${megamix_filter}-${group_filter} 1 ${megamix_cabinet_memory_mib}
            ${megamix_cabinet_cost})
        quillmarrow_discover_tests(test_${name} CabinetPair.* 2 ${megamix_cabinet_memory_mib} ${pair_cost})
        quillmarrow_discover_tests(test_${name} CabinetTrio.* 3 ${trio_cabinet_memory_mib} ${trio_cost})
        quillmarrow_discover_tests(test_${name} CabinetQuad.* 4 ${trio_cabinet_memory_mib} ${quad_cost})
        quillmarrow_discover_tests(test_${name} ${hands_filter} 1 ${test_memory_mib} 0)
    elseif(folder STREQUAL source/app)
        quillmarrow_discover_tests(test_${name} * 1 ${cabinet_memory_mib} ${cabinet_cost})
    else()
        quillmarrow_discover_tests(test_${name} * 1 ${test_memory_mib} 0)
    endif()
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
add_dependencies(test_tools_drive quillmarrow-drive quillmarrow data)
