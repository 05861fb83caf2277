quillmarrow_add_program(quillmarrow-content tools_content)

# Runs every time: the builder itself tells what changed, by content and not by date. A build whose data folder
# is a link to another build's leaves it to that build (see cmake/build_data.cmake).
add_custom_target(data ALL
    COMMAND ${CMAKE_COMMAND} -DBUILDER=$<TARGET_FILE:quillmarrow-content> -DPROJECT=${PROJECT_SOURCE_DIR}
        -DOUTPUT=${PROJECT_BINARY_DIR}/data -P ${PROJECT_SOURCE_DIR}/cmake/build_data.cmake
    USES_TERMINAL COMMENT "Building the game's data")
add_dependencies(data quillmarrow-content)
