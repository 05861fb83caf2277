#pragma once

#include <array>

#include "host/display/layout.h"
#include "host/gfx/image.h"
#include "host/gfx/state.h"

namespace gfx {
struct ClearValues;
}

namespace gfx::gl {

class RasterState;
class Uploader;
class VertexStream;

/// What is drawn into and read from, and the operations on whole areas. Callers have checked the
/// surfaces and rectangles.
class Framebuffers {
public:
    Framebuffers(VertexStream& stream, Uploader& uploader, RasterState& raster);
    ~Framebuffers();
    Framebuffers(const Framebuffers&) = delete;
    Framebuffers& operator=(const Framebuffers&) = delete;

    void Attach(const Surface& first, const Surface& second = {}, const DepthStencilPtr& depthStencil = {});

    /// Clears part of what is attached.
    void Clear(const Rect& area, const ClearValues& values);
    void Copy(const Surface& source, const Rect& from, const Surface& destination, const Rect& to, Filter filter);
    /// Shows a picture upright in the bound window, as large as it fits.
    void CopyToWindow(const Surface& source, display::Size window);
    Image Read(const Surface& source);
    /// The same into a picture that keeps its storage where it has the surface's size already.
    void Read(const Surface& source, Image& into);

private:
    class Reading;

    void AttachColor(int index, const Surface& surface);

    VertexStream& m_stream;
    Uploader& m_uploader;
    RasterState& m_raster;
    unsigned m_drawBuffer = 0;
    unsigned m_readBuffer = 0;
    std::array<Surface, kRenderTargetCount> m_targets;
    DepthStencilPtr m_depthStencil;
};

}  // namespace gfx::gl
