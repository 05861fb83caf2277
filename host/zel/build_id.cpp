// Compiled into the host library alone, after the objects whose hash its id is (cmake/build_id.cmake).

#include "host/zel/build_id.h"

extern "C" const char* quillmarrow_host_build_id() {
    return zel::kHostBuildId;
}
