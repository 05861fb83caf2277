#pragma once

#include "host/gfx/gl/framebuffers.h"
#include "host/gfx/gl/programs.h"
#include "host/gfx/gl/raster_state.h"
#include "host/gfx/gl/texture_units.h"
#include "host/gfx/gl/uploader.h"
#include "host/gfx/gl/vertex_stream.h"

namespace gfx::gl {

/// The keepers of OpenGL's state, for as long as a context is current.
struct Backend {
    explicit Backend(bool isSoftware) : textures(stream, uploader, isSoftware) {}

    VertexStream stream;
    Uploader uploader{stream};
    Programs programs{stream};
    RasterState raster{stream};
    TextureUnits textures;
    Framebuffers framebuffers{stream, uploader, raster};
};

}  // namespace gfx::gl
