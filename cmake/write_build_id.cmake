# Writes OUTPUT, the header of the host library's build id, from the objects that LIST names, one a line. The header
# is written only where the id changed, so that nothing that includes it is compiled again for nothing.

file(STRINGS ${LIST} objects)
set(hashes "")
foreach(object IN LISTS objects)
    file(SHA256 ${object} hash)
    string(APPEND hashes ${hash})
endforeach()
string(SHA256 id "${hashes}")
string(SUBSTRING ${id} 0 32 id)
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "#pragma once

// Written by cmake/write_build_id.cmake: a hash of the objects of the host library of this build.

namespace zel {

// Not inline: each of the library and the program keeps its own, where an inline one would be the program's in both.
constexpr char kHostBuildId[] = \"${id}\";

}  // namespace zel
")
