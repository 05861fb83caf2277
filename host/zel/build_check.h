#pragma once

// Makes the program refuse, as it starts, a host library that another build made: it ends with a message and a
// failure before any other code of the program runs, where the library's build id is not the one that the program
// was compiled with (cmake/build_id.cmake). A program loads the library from its own folder, and one copied beside
// the library of a later build would read that library's classes laid out as its own code expects them. Include it
// once in a program, in the file that holds main.

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/zel/build_id.h"

/// The library's id. A library made before libraries had one lacks it, and the loader refuses it by that name.
extern "C" const char* quillmarrow_host_build_id();

namespace {

/// Before every other constructor of the program; the library's own have run.
[[gnu::constructor(101)]] void RefuseAHostLibraryOfAnotherBuild() {
    const char* libraryId = quillmarrow_host_build_id();
    if (std::strcmp(libraryId, zel::kHostBuildId) == 0)
        return;
    Dl_info library{};
    const bool found = dladdr(reinterpret_cast<const void*>(&quillmarrow_host_build_id), &library) && library.dli_fname;
    std::fprintf(stderr,
                 "%s: the host library %s comes from another build (build id %s, this program's %s); run the "
                 "program beside the library that was built with it\n",
                 program_invocation_short_name, found ? library.dli_fname : "that it loaded", libraryId,
                 zel::kHostBuildId);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace
