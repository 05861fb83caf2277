# Builds the game's data into OUTPUT with the builder BUILDER, unless OUTPUT is a symbolic link: a linked
# data folder belongs to the build that it links to, which alone rebuilds it from its own content.
# cmake -DBUILDER=... -DPROJECT=... -DOUTPUT=... -P build_data.cmake

if(IS_SYMLINK "${OUTPUT}")
    file(READ_SYMLINK "${OUTPUT}" linked)
    message(WARNING "${OUTPUT} links to ${linked}: that build keeps it, so this checkout's content is not built here")
    return()
endif()
execute_process(COMMAND "${BUILDER}" --project "${PROJECT}" build --output "${OUTPUT}" COMMAND_ERROR_IS_FATAL ANY)
