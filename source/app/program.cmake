# libquillmarrow.so: whatever its entry points reach, with nothing else exported.
set(exports ${CMAKE_CURRENT_LIST_DIR}/exports.map)
add_library(quillmarrow-game SHARED ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
set_target_properties(quillmarrow-game PROPERTIES OUTPUT_NAME quillmarrow LINK_DEPENDS ${exports})
target_link_libraries(quillmarrow-game PRIVATE app)
target_link_options(quillmarrow-game PRIVATE LINKER:--version-script=${exports} LINKER:--undefined=dll_entry_init)
quillmarrow_use_profile(quillmarrow-game plain)
add_dependencies(quillmarrow quillmarrow-game)
