# One library per folder of folders.txt, made of every source below it except a program's main.cpp and the host
# library's build id (cmake/build_id.cmake).
# A folder may have a folder.cmake that sets:
#   packages  pkg-config names of the third-party libraries that it uses
#   uses      the game libraries to link, where all earlier rows would be too many
# and a program.cmake that adds targets once all libraries exist.

find_package(PkgConfig REQUIRED)

set(engine_folders "^(host/|tools/content|source/(platform|chart|sound|qz2d|playvideo|game/core))")

# source/game/core is "game_core", host/gfx is "host_gfx".
function(quillmarrow_library_name folder result)
    string(REGEX REPLACE "^source/" "" name ${folder})
    string(REPLACE "/" "_" name ${name})
    set(${result} ${name} PARENT_SCOPE)
endfunction()

function(quillmarrow_add_library folder name earlier)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$|^${host_build_id_source}$")
    if(NOT sources)
        return()
    endif()

    set(packages "")
    set(uses ${earlier})
    file(GLOB settings CONFIGURE_DEPENDS ${folder}/folder.cmake)
    if(settings)
        include(${settings})
    endif()

    if(folder MATCHES "^host/")
        add_library(${name} OBJECT ${sources})
        target_link_libraries(quillmarrow-host PRIVATE ${name})
        set_property(GLOBAL APPEND PROPERTY quillmarrow_host_objects $<TARGET_OBJECTS:${name}>)
    else()
        add_library(${name} STATIC ${sources})
        target_link_libraries(${name} INTERFACE ${uses} quillmarrow-host)
    endif()
    if(folder MATCHES ${engine_folders})
        quillmarrow_use_profile(${name} engine)
    else()
        quillmarrow_use_profile(${name} plain)
    endif()
    if(packages)
        pkg_check_modules(${name}_packages REQUIRED QUIET IMPORTED_TARGET ${packages})
        target_link_libraries(${name} PUBLIC PkgConfig::${name}_packages)
    endif()
endfunction()

set(host_build_id_source ${PROJECT_SOURCE_DIR}/host/zel/build_id.cpp)
add_library(quillmarrow-host SHARED)
target_link_libraries(quillmarrow-host PRIVATE ${CMAKE_DL_LIBS})

set(all_folders "")
set(game_libraries "")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS cmake/folders.txt)
file(STRINGS cmake/folders.txt rows REGEX "^[a-z]")
foreach(row IN LISTS rows)
    string(REPLACE " " ";" patterns ${row})
    file(GLOB folders CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${patterns})
    set(earlier ${game_libraries})
    foreach(folder IN LISTS folders)
        quillmarrow_library_name(${folder} name)
        quillmarrow_add_library(${folder} ${name} "${earlier}")
        list(APPEND all_folders ${folder})
        if(TARGET ${name} AND folder MATCHES "^source/")
            list(PREPEND game_libraries ${name})
        endif()
    endforeach()
endforeach()
