# The programs, each declared by the program.cmake of its folder, and the benchmarks.

# A program made of the folder's main.cpp and the given libraries.
function(quillmarrow_add_program name)
    add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN})
    quillmarrow_use_profile(${name} plain)
endfunction()

foreach(folder IN LISTS all_folders)
    file(GLOB program CONFIGURE_DEPENDS ${folder}/program.cmake)
    if(program)
        include(${program})
    endif()
endforeach()
