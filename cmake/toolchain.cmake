# Compiler, linker, cache and precompiled headers.

set(QUILLMARROW_SANITIZE "" CACHE STRING "Sanitizers to build with, such as address,undefined or thread")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

# Thin archives only point at their objects.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <OBJECTS>")

include_directories(${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/source)
add_compile_options(
    -Wall -Wextra -Werror -Wnon-virtual-dtor -Wno-missing-field-initializers
    # g++ 12 reports these falsely inside the standard library's strings and optionals.
    -Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds
    # Scores and positions must come out the same on every cabinet.
    -ffp-contract=off
    -g1 -pipe -pthread -fPIC -fno-semantic-interposition -ffunction-sections -fdata-sections)
# The programs find the host library in their own folder through the old form of the search path, which the loader
# reads before the library path of the environment: the newer form comes after it, and a library path naming another
# build's folder would load that build's library.
add_link_options(-pthread -Wl,--gc-sections -Wl,--disable-new-dtags)

# Engines are optimised fully; menu code compiles much faster one level down and is never the bottleneck. Under the
# sanitizers every frame of a test runs through the menu code's checks too, which unoptimised code makes several times
# slower, so both take the same level there.
if(QUILLMARROW_SANITIZE)
    add_compile_options(-fsanitize=${QUILLMARROW_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${QUILLMARROW_SANITIZE})
    set(optimise_engine -O1)
    set(optimise_plain -O1)
else()
    set(optimise_engine -O2)
    set(optimise_plain -O1)
endif()
set(optimise_test -O0)

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let every checkout share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_PCH_EXTSUM=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

# One precompiled header per optimisation profile. A compiled header differs from run to run, so the
# cache is given a checksum of what went into it instead.
function(quillmarrow_add_profile profile)
    set(folder ${PROJECT_BINARY_DIR}/precompiled/${profile})
    set(text "")
    foreach(header IN LISTS ARGN)
        string(APPEND text "#include <${header}>\n")
    endforeach()
    file(CONFIGURE OUTPUT ${folder}/standard.h CONTENT "${text}")
    get_directory_property(flags COMPILE_OPTIONS)
    list(APPEND flags -std=c++20 ${optimise_${profile}})
    string(SHA1 checksum "${text} ${flags} ${CMAKE_CXX_COMPILER_VERSION}")
    file(CONFIGURE OUTPUT ${folder}/standard.h.gch.sum CONTENT "${checksum}\n")
    add_custom_command(OUTPUT ${folder}/standard.h.gch
        COMMAND ${CMAKE_CXX_COMPILER} ${flags} -x c++-header standard.h -o standard.h.gch
        DEPENDS ${folder}/standard.h ${folder}/standard.h.gch.sum
        WORKING_DIRECTORY ${folder} COMMENT "Precompiling the ${profile} header")
    add_custom_target(precompiled_${profile} DEPENDS ${folder}/standard.h.gch)
endfunction()

function(quillmarrow_use_profile target profile)
    target_compile_options(${target} PRIVATE ${optimise_${profile}} -fpch-preprocess
        "SHELL:-include ${PROJECT_BINARY_DIR}/precompiled/${profile}/standard.h")
    add_dependencies(${target} precompiled_${profile})
endfunction()

set(standard_headers algorithm array atomic bit bitset charconv chrono cmath cstdarg cstddef cstdint cstdio
    cstdlib cstring deque functional limits list map memory mutex numbers numeric optional ranges set span
    stdexcept string string_view tuple unordered_map unordered_set utility variant vector)
quillmarrow_add_profile(engine ${standard_headers})
quillmarrow_add_profile(plain ${standard_headers})
quillmarrow_add_profile(test ${standard_headers} filesystem fstream gtest/gtest.h gmock/gmock.h)
