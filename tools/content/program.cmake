quillmarrow_add_program(quillmarrow-content tools_content)

# Runs every time: the builder itself tells what changed, by content and not by date.
add_custom_target(data ALL
    COMMAND quillmarrow-content --project ${PROJECT_SOURCE_DIR} build --output ${PROJECT_BINARY_DIR}/data
    USES_TERMINAL COMMENT "Building the game's data")
