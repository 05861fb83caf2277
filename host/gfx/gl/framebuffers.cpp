/*
 * Keeps one framebuffer for drawing and one for reading, and does clears, copies and readbacks
 * through them. Attach changes the drawing side only where a surface differs from the one noted,
 * after the stream has ended its scene. A source is put on the reading side by a Reading that
 * lives as long as the operation. The drawing framebuffer has to stay bound between calls, as
 * Attach and Clear do not bind it.
 */
#include "host/gfx/gl/framebuffers.h"

#include <epoxy/gl.h>

#include <array>
#include <cstddef>

#include "host/gfx/device.h"
#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/gl/raster_state.h"
#include "host/gfx/gl/uploader.h"
#include "host/gfx/gl/vertex_stream.h"

namespace gfx::gl {
namespace {

using ClearColor = std::array<GLfloat, 4>;

constexpr Color kOpaqueAlpha = 0xFF000000;

// A colour holds alpha in its top byte, then red, green and blue: 0xFF000000 becomes {0, 0, 0, 1}.
ClearColor ToClearColor(Color color) {
    const auto channel = [&](int shift) { return static_cast<float>(color >> shift & 0xFF) / 255.0f; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

void SetClearColor(Color color) {
    const ClearColor rgba = ToClearColor(color);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

bool HoldsAlphaAtOne(const Surface& surface) {
    return surface && gl::HoldsAlphaAtOne(surface.texture->Desc().format);
}

void Blit(VertexStream& stream, const Rect& from, const Rect& to, Filter filter) {
    stream.NoteSceneOpened();
    const bool sameSize = from.Width() == to.Width() && from.Height() == to.Height();
    // Only a change of size is filtered smoothly; at equal sizes one pixel maps to one pixel, and
    // nearest copies it as it is.
    const bool smooth = !sameSize && filter != Filter::None && filter != Filter::Point;
    const DriverTurn driver;
    glBlitFramebuffer(from.left, from.top, from.right, from.bottom, to.left, to.top, to.right, to.bottom,
                      GL_COLOR_BUFFER_BIT, smooth ? GL_LINEAR : GL_NEAREST);
}

}  // namespace

/// Makes a surface the one that is read from, with every draw so far submitted.
class Framebuffers::Reading {
public:
    Reading(Framebuffers& owner, const Surface& source) {
        Texture& texture = *source.texture;
        const GLuint name = owner.m_uploader.Prepare(texture);
        // Lower levels that lag behind level 0 are made before one of them is read; a read of
        // level 0 needs none.
        if (source.level > 0 && texture.GetStorage().mipsAreStale)
            owner.m_uploader.GenerateMips(texture);
        owner.m_stream.EndScene();
        const DriverTurn driver;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, owner.m_readBuffer);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, source.level);
    }
    ~Reading() {
        const DriverTurn driver;
        // Detached again, so that the reading framebuffer holds on to no texture between
        // operations.
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
};

// Neither this nor the destructor takes a turn of its own, so the caller is in one, as MakeBackend
// is.
Framebuffers::Framebuffers(VertexStream& stream, Uploader& uploader, RasterState& raster)
    : m_stream(stream), m_uploader(uploader), m_raster(raster) {
    glGenFramebuffers(1, &m_drawBuffer);
    glGenFramebuffers(1, &m_readBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_drawBuffer);
}

Framebuffers::~Framebuffers() {
    glDeleteFramebuffers(1, &m_drawBuffer);
    glDeleteFramebuffers(1, &m_readBuffer);
}

void Framebuffers::Attach(const Surface& first, const Surface& second, const DepthStencilPtr& depthStencil) {
    AttachColor(0, first);
    AttachColor(1, second);
    if (m_stream.Update(m_depthStencil, depthStencil)) {
        const GLuint name = depthStencil ? m_uploader.Prepare(*depthStencil) : 0;
        m_stream.EndScene();
        const DriverTurn driver;
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, name);
    }
}

void Framebuffers::AttachColor(int index, const Surface& surface) {
    const GLuint name = surface ? m_uploader.Prepare(*surface.texture) : 0;
    // Noted at each attach, even where the surface is the target already and the rest is left out.
    if (surface)
        surface.texture->GetStorage().drawnInRound = m_stream.Round();
    if (!m_stream.Update(m_targets[index], surface))
        return;
    m_stream.EndScene();
    constexpr GLenum kAttachments[kRenderTargetCount] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    {
        const DriverTurn driver;
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, kAttachments[index], GL_TEXTURE_2D, name, surface.level);
        glDrawBuffers(m_targets[1] ? 2 : 1, kAttachments);
    }
    m_raster.HoldAlpha(index, HoldsAlphaAtOne(surface));
}

void Framebuffers::Clear(const Rect& area, const ClearValues& values) {
    m_raster.OpenForWriting(area, m_targets[0].Bounds());
    m_stream.NoteSceneOpened();
    const DriverTurn driver;
    if (values.color) {
        // Stops at the first empty target. Where a format holds alpha at one, 0x00102030 is
        // cleared as 0xFF102030.
        for (int index = 0; index < kRenderTargetCount && m_targets[index]; ++index) {
            const Color color = HoldsAlphaAtOne(m_targets[index]) ? *values.color | kOpaqueAlpha : *values.color;
            glClearBufferfv(GL_COLOR, index, ToClearColor(color).data());
        }
    }
    GLbitfield parts = 0;
    if (values.depth) {
        glClearDepth(*values.depth);
        parts |= GL_DEPTH_BUFFER_BIT;
    }
    if (values.stencil) {
        glClearStencil(*values.stencil);
        parts |= GL_STENCIL_BUFFER_BIT;
    }
    if (parts != 0)
        glClear(parts);
}

void Framebuffers::Copy(const Surface& source, const Rect& from, const Surface& destination, const Rect& to,
                        Filter filter) {
    Attach(destination);
    const Reading reading(*this, source);
    m_raster.OpenForWriting(destination.Bounds(), destination.Bounds());
    Blit(m_stream, from, to, filter);
    m_stream.EndScene();
    // The copy brought the source's own alpha into a surface whose alpha has to stay at one, so
    // alpha alone is set back to one over the copied area.
    if (HoldsAlphaAtOne(destination) && !HoldsAlphaAtOne(source)) {
        m_raster.OpenForWriting(to, destination.Bounds(), kWriteAlpha);
        m_stream.NoteSceneOpened();
        const DriverTurn driver;
        glClearBufferfv(GL_COLOR, 0, ToClearColor(kOpaqueAlpha).data());
    }
}

void Framebuffers::CopyToWindow(const Surface& source, display::Size window) {
    const Rect from = source.Bounds();
    const Rect whole = {0, 0, window.width, window.height};
    const display::Area shown = display::FitInside({from.right, from.bottom}, window);
    const Reading reading(*this, source);
    m_raster.OpenForWriting(whole, whole);
    {
        const DriverTurn driver;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Borders are cleared only where the picture leaves some; a picture that fills the window
        // overwrites every pixel anyway.
        if (shown.width != window.width || shown.height != window.height) {
            m_stream.NoteSceneOpened();
            SetClearColor(kBlack);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    // A window counts its rows from the bottom.
    const int top = window.height - shown.y;
    // In a window 720 high, a picture at y 60 that is 600 high has its top edge at 660 and its
    // bottom edge at 60. The destination's reversed edges make the blit turn the picture over.
    Blit(m_stream, from, {shown.x, top, shown.x + shown.width, top - shown.height}, Filter::Linear);
    m_stream.EndScene();
    const DriverTurn driver;
    // Attach and Clear count on the drawing framebuffer being bound, and would otherwise reach the
    // window.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_drawBuffer);
}

Image Framebuffers::Read(const Surface& source) {
    Image image;
    Read(source, image);
    return image;
}

void Framebuffers::Read(const Surface& source, Image& into) {
    const Reading reading(*this, source);
    // The driver writes as many pixels as the surface has: a picture whose pixels were moved out keeps its size.
    const Rect bounds = source.Bounds();
    if (into.width != bounds.right || into.height != bounds.bottom ||
        into.pixels.size() != static_cast<std::size_t>(bounds.right) * bounds.bottom)
        into = Image(bounds.right, bounds.bottom);
    const DriverTurn driver;
    // This format and type give a pixel as one 32-bit word with alpha on top and blue at the
    // bottom, the order that ToClearColor reads.
    glReadPixels(0, 0, into.width, into.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, into.pixels.data());
}

}  // namespace gfx::gl
