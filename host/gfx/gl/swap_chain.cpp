#include "host/gfx/gl/swap_chain.h"

#include <epoxy/gl.h>

#include <atomic>
#include <utility>

#include "host/gfx/gl/backend.h"
#include "host/gfx/gl/driver_turn.h"
#include "host/zel/log.h"
#include "host/zel/time.h"

namespace gfx::gl {
namespace {

/// Below this scale a linear filter skips texels, and thin lines and small text break up.
constexpr double kSmallestDirectScale = 0.45;

/// Shared by every chain, so that no two give the same version.
std::atomic<std::uint64_t> g_lastVersion = 0;

}  // namespace

GlSwapChain::GlSwapChain(Backend& backend, display::Output& output, display::Screen screen, TexturePtr backBuffer,
                         bool verticalSync, std::function<void()> onPresent)
    : m_backend(backend),
      m_output(output),
      m_screen(screen),
      m_backBuffer(std::move(backBuffer)),
      m_verticalSync(verticalSync && screen == display::Screen::Main),
      m_onPresent(std::move(onPresent)) {
    m_backBuffer->GetStorage().history.isScreen = true;
}

void GlSwapChain::Present() {
    if (!m_output.IsCurrentHere()) {
        if (!std::exchange(m_warnedOfThread, true))
            zel_log_warning("gfx", "A frame was presented without the device's context and is not shown.");
        return;
    }
    m_backend.stream.Flush();
    m_framePresented = true;
    m_onPresent();

    if (SwapsAside()) {
        PresentAside();
        return;
    }
    bool hasWaited = false;
    const auto window = [&] {
        const DriverTurn driver;
        return m_output.BindWindow(m_screen);
    }();
    if (window) {
        hasWaited = m_verticalSync && !zel::IsClockStepped() && display::HasVerticalSync(display::MainDisplayHertz());
        m_backend.framebuffers.CopyToWindow(ReducedFor(m_frame ? m_frame : BackBuffer(), *window), *window);
        const DriverTurn driver;
        m_output.Swap(m_screen, hasWaited);
    } else if (!zel::IsClockStepped()) {
        PresentUnseen();
    } else {
        m_backend.stream.Finish();
    }
    if (hasWaited)
        m_blank.LimitSwapRate();
    else if (m_verticalSync)
        display::VerticalBlank::Wait();
}

bool GlSwapChain::SwapsAside() {
    // On the machine's clock, so that the thread that swaps takes turns with none.
    if (!m_swapper && !std::exchange(m_triedSwapper, true) && !zel::IsClockStepped())
        m_swapper = WindowSwapper::Start(m_output, m_screen);
    return m_swapper != nullptr;
}

void GlSwapChain::PresentAside() {
    m_swapper->AwaitWindow();
    if (const std::uint64_t swapped = std::exchange(m_swappedPoint, 0); swapped != 0 && m_swapper->LastDrawn())
        m_backend.stream.Kept().Passed(swapped);
    const auto window = [&] {
        const DriverTurn driver;
        return m_output.BindWindow(m_screen);
    }();
    if (!window) {
        m_backend.stream.Finish();
        m_swapper->Swap(nullptr);
    } else {
        m_backend.framebuffers.CopyToWindow(ReducedFor(m_frame ? m_frame : BackBuffer(), *window), *window);
        const DriverTurn driver;
        GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        m_swappedPoint = m_backend.stream.EndScene();
        // The window is current on one thread at a time.
        m_output.Attach();
        m_swapper->Swap(drawn);
    }
    if (m_verticalSync)
        display::VerticalBlank::Wait();
}

void GlSwapChain::PresentUnseen() {
    // As a window's swapper keeps it, one frame of the chain's in the driver's hands while the next is made: the
    // chain waits for the frame before, not for this one. On the stepped clock the frame is finished as it is
    // presented, as the other threads' turns come only then.
    const VertexStream::Handed drawn = m_backend.stream.HandOver();
    if (const VertexStream::Handed before = std::exchange(m_unseenFrame, drawn); before.point != 0)
        m_backend.stream.AwaitHanded(before);
}

void GlSwapChain::CopyLater(const Surface& frame, Filter filter) {
    frame.texture->GetStorage().history.isScreen = true;
    m_frame = frame;
    m_frameFilter = filter;
    m_framePresented = false;
}

Surface GlSwapChain::ExactFrame() const {
    const bool isExact = m_frame && m_frame.Bounds() == m_backBuffer->Bounds() &&
                         m_frame.texture->Desc().format == m_backBuffer->Desc().format;
    return isExact ? m_frame : Surface{};
}

void GlSwapChain::BeforeRead(const Surface& surface) {
    if (m_frame && Owns(surface))
        CopyNow();
}

void GlSwapChain::BeforeWrite(const Surface& surface) {
    if (!m_frame || (surface.texture != m_frame.texture && !Owns(surface)))
        return;
    if (m_framePresented)
        m_frame = {};
    else
        CopyNow();
}

void GlSwapChain::CopyNow() {
    const Surface frame = std::exchange(m_frame, {});
    m_backend.framebuffers.Copy(frame, frame.Bounds(), m_backBuffer, m_backBuffer->Bounds(), m_frameFilter);
    ++m_backBuffer->GetStorage().writes;
}

bool GlSwapChain::Source::IsSame(const Source& other) const {
    // Owners compare by their shared count, which outlives the texture while a weak pointer holds it: a texture made
    // later where another was is not the same.
    const bool sameTexture = !texture.owner_before(other.texture) && !other.texture.owner_before(texture);
    return sameTexture && level == other.level && filter == other.filter && writes == other.writes;
}

std::uint64_t GlSwapChain::Version() {
    // The copy of a noted frame overwrites the whole back buffer, and the copy counts as a write of it.
    const Source source = m_frame ? Source{m_frame.texture, m_frame.level, m_frameFilter, m_frame.texture->WriteCount()}
                                  : Source{m_backBuffer, 0, Filter::Linear, m_backBuffer->WriteCount()};
    if (m_version == 0 || !source.IsSame(m_versionSource)) {
        m_versionSource = source;
        m_version = ++g_lastVersion;
    }
    return m_version;
}

Surface GlSwapChain::ReducedFor(const Surface& picture, display::Size window) {
    const Rect bounds = picture.Bounds();
    if (display::FitInside({bounds.right, bounds.bottom}, window).width >= bounds.right * kSmallestDirectScale)
        return picture;
    const Rect half = {0, 0, (bounds.right + 1) / 2, (bounds.bottom + 1) / 2};
    if (!m_halfSize || m_halfSize->Bounds() != half)
        m_halfSize = Texture::CreateRenderTarget(half.right, half.bottom, Format::X8R8G8B8);
    m_backend.framebuffers.Copy(picture, bounds, m_halfSize, half, Filter::Linear);
    return m_halfSize;
}

}  // namespace gfx::gl
