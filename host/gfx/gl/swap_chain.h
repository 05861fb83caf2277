#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "host/display/output.h"
#include "host/display/vertical_blank.h"
#include "host/gfx/device.h"
#include "host/gfx/gl/vertex_stream.h"
#include "host/gfx/gl/window_swapper.h"

namespace gfx::gl {

struct Backend;

/// The game copies a whole frame to the back buffer and presents it. In software that copy costs as
/// much as a layer, so the chain only notes where the frame is and shows it from there; the copy is
/// made if somebody could tell the difference.
class GlSwapChain final : public SwapChain {
public:
    GlSwapChain(Backend& backend, display::Output& output, display::Screen screen, TexturePtr backBuffer,
                bool verticalSync, std::function<void()> onPresent);

    Surface BackBuffer() const override { return m_backBuffer; }
    void Present() override;

    bool Owns(const Surface& surface) const { return surface.texture == m_backBuffer; }

    void CopyLater(const Surface& frame, Filter filter);
    /// The frame that the back buffer ought to hold, where its copy in would change no texel: of the back buffer's
    /// size and format. A read of the whole back buffer reads it in its place, and spares a copy that costs as much.
    /// Null while there is none.
    Surface ExactFrame() const;
    void BeforeRead(const Surface& surface);
    void BeforeWrite(const Surface& surface);
    /// What `gfx::ScreenVersion` gives.
    std::uint64_t Version();

private:
    /// Where the back buffer's texels come from when it is read: the frame noted for it, or its own.
    struct Source {
        std::weak_ptr<Texture> texture;
        int level = 0;
        Filter filter = Filter::Linear;
        std::uint64_t writes = 0;

        bool IsSame(const Source& other) const;
    };

    /// Whether the window is swapped by a thread of its own, which is started at the first ask.
    bool SwapsAside();
    void PresentAside();
    /// Without a window on the machine's clock: hands the frame over to be drawn and waits for the one before.
    void PresentUnseen();
    void CopyNow();
    Surface ReducedFor(const Surface& picture, display::Size window);

    Backend& m_backend;
    display::Output& m_output;
    display::Screen m_screen;
    TexturePtr m_backBuffer;
    bool m_verticalSync;
    std::function<void()> m_onPresent;
    display::VerticalBlank m_blank;

    Surface m_frame;  ///< What the back buffer ought to hold.
    Filter m_frameFilter = Filter::Linear;
    bool m_framePresented = false;
    TexturePtr m_halfSize;
    Source m_versionSource;
    std::uint64_t m_version = 0;
    std::unique_ptr<WindowSwapper> m_swapper;
    /// The kept point of the frame handed to the swapper, while it is not known done.
    std::uint64_t m_swappedPoint = 0;
    /// The frame handed over by `PresentUnseen`, while it is not known drawn.
    VertexStream::Handed m_unseenFrame;
    bool m_triedSwapper = false;
    bool m_warnedOfThread = false;
};

}  // namespace gfx::gl
