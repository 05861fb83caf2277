# The host library's build id: a hash of the objects that the library is linked from. The library holds it
# (host/zel/build_id.cpp), and so does each program that loads the library, which refuses as it starts a library whose
# id is not its own (host/zel/build_check.h): a program run beside the library of another build would read that
# library's classes laid out as its own code expects them.

set(build_id_folder ${PROJECT_BINARY_DIR}/generated)
set(build_id_header ${build_id_folder}/host/zel/build_id.h)
get_property(host_objects GLOBAL PROPERTY quillmarrow_host_objects)
file(GENERATE OUTPUT ${build_id_folder}/host_objects.txt CONTENT "$<JOIN:${host_objects},\n>\n")
add_custom_command(OUTPUT ${build_id_header}
    COMMAND ${CMAKE_COMMAND} -D LIST=${build_id_folder}/host_objects.txt -D OUTPUT=${build_id_header}
        -P ${PROJECT_SOURCE_DIR}/cmake/write_build_id.cmake
    DEPENDS ${host_objects} ${build_id_folder}/host_objects.txt ${PROJECT_SOURCE_DIR}/cmake/write_build_id.cmake
    COMMENT "Writing the host library's build id" VERBATIM)
add_custom_target(host_build_id DEPENDS ${build_id_header})

# quillmarrow_use_build_id(TARGET): TARGET compiles a file that includes host/zel/build_id.h.
function(quillmarrow_use_build_id target)
    target_include_directories(${target} PRIVATE ${build_id_folder})
    add_dependencies(${target} host_build_id)
endfunction()

target_sources(quillmarrow-host PRIVATE ${host_build_id_source})
quillmarrow_use_build_id(quillmarrow-host)
