#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/gfx/image.h"
#include "host/gfx/level_atlas.h"
#include "host/gfx/state.h"
#include "host/gfx/texture.h"
#include "host/gfx/types.h"
#include "host/gfx/vertex.h"

namespace display {
class Window;
}

namespace gfx {

/// What a clear sets; the parts left out stay.
struct ClearValues {
    std::optional<Color> color = std::nullopt;
    std::optional<float> depth = std::nullopt;
    std::optional<std::uint8_t> stencil = std::nullopt;
};

/// The back buffer of one window.
class SwapChain {
public:
    virtual ~SwapChain() = default;

    /// X8R8G8B8. After a present it can be read back until the next frame is drawn.
    virtual Surface BackBuffer() const = 0;
    /// Shows the back buffer, scaled to the window. With vertical sync it returns at the screen's
    /// next blank, which on the stepped clock is what makes a frame take one period.
    virtual void Present() = 0;
};

/// Draws. It belongs to the thread that made it; only the shader factories may be called from
/// another. There is no scene bracket: draw to any target at any time of the frame.
/// docs/graphics.md has the shader conventions.
class Device {
public:
    /// The device on the display's OpenGL context, which is opened without windows unless the
    /// launcher chose otherwise. Null, with the reason logged, when there is no OpenGL 3.3 or a
    /// device exists already.
    static std::unique_ptr<Device> Create();

    virtual ~Device() = default;

    /// A chain for a window; it must go before the window and the device do. The main screen's
    /// chain paces the frame; a present of the sub screen's never waits.
    virtual SwapChainPtr CreateSwapChain(display::Window& window, int width, int height, bool verticalSync) = 0;

    /// Compiles GLSL. A shader that does not compile is logged under its name with the compiler's
    /// text, which `errors` receives too, and gives null. On another thread than the device's,
    /// compiling waits for the first draw, and a shader that fails then counts as not set.
    virtual VertexShaderPtr CreateVertexShader(std::string_view name, std::string_view source,
                                               std::string* errors = nullptr) = 0;
    virtual PixelShaderPtr CreatePixelShader(std::string_view name, std::string_view source,
                                             std::string* errors = nullptr) = 0;

    /// The state that the next draw will use.
    RenderState& State() { return m_state; }
    const RenderState& State() const { return m_state; }

    /// Setting target 0 also makes viewport and scissor rectangle cover it. Target 1 takes a pixel
    /// shader's second output and may be null. False for a surface that is no render target.
    virtual bool SetRenderTarget(int index, const Surface& target) = 0;
    virtual const Surface& GetRenderTarget(int index) const = 0;
    virtual void SetDepthStencil(const DepthStencilPtr& surface) = 0;
    virtual const DepthStencilPtr& GetDepthStencil() const = 0;

    /// Clears the current targets within the viewport and, when it is on, the scissor rectangle.
    virtual void Clear(const ClearValues& values) = 0;

    /// Draws every whole primitive of an array, vector or span of vertices (see vertex.h).
    template <class Vertices>
    void Draw(Primitive primitive, const Vertices& vertices) {
        DrawVertices(primitive, std::data(vertices)->kLayout, std::as_bytes(std::span(vertices)), std::nullopt);
    }
    /// The same by indices; nothing is drawn when one lies outside the vertices.
    template <class Vertices>
    void DrawIndexed(Primitive primitive, const Vertices& vertices, std::span<const std::uint16_t> indices) {
        DrawVertices(primitive, std::data(vertices)->kLayout, std::as_bytes(std::span(vertices)), indices);
    }
    virtual void DrawVertices(Primitive primitive, const VertexLayout& layout, std::span<const std::byte> vertices,
                              std::optional<std::span<const std::uint16_t>> indices) = 0;
    /// Makes ready what a draw of such vertices in the current state needs, and draws nothing: for a state that
    /// comes only later, such as an effect's, so that the frame which first draws in it has nothing to build.
    template <class Vertex>
    void PrepareDraws() {
        PrepareDraws(Vertex::kLayout);
    }
    virtual void PrepareDraws(const VertexLayout&) {}
    /// True while every draw into the current targets is thrown away and leaves nothing behind, not
    /// even depth or stencil for a later frame, so that a caller may leave out making it. False
    /// wherever that is not known.
    virtual bool DropsDraws() const { return false; }
    /// Marks a target as covered, or none: draws and clears into it alone are thrown away until it is uncovered,
    /// as something opaque over all of it is drawn after them. Draws into other targets, such as a capture made
    /// meanwhile, go on. `DropsDraws` says true while they would reach only the covered target.
    virtual void SetCoveredTarget(const Surface& /*target*/) {}
    /// Holds back the clears and draws into a screen's target from here to `EndScreenDraws`, the first of them a clear
    /// of all of it: where they are the frame before's but for some whose vertices tell where they land, only the
    /// parts of the target that those reach are drawn again, and the rest keeps the frame before's pixels, which are
    /// the same. Whatever else reads what they read or draw, or writes what they read, has them drawn first. Does
    /// nothing where that is not known to give the same pixels.
    virtual void BeginScreenDraws(const Surface& /*target*/) {}
    virtual void EndScreenDraws() {}
    /// Whether the last `EndScreenDraws` found every draw the frame before's, so that the target holds the same
    /// pixels as at the frame before's end and nothing was drawn again. False wherever that is not known.
    virtual bool KeptScreenAsItWas() const { return false; }
    /// Whether the draws into the current target are taken for `BeginScreenDraws`, held or not: there an unblended
    /// draw of an opaque rectangle tells what it covers, so that the parts under it need no drawing again.
    virtual bool TakesScreenDraws() const { return false; }
    /// Hands the draws so far to the rasteriser as a pass of their own; the next draw begins another. A software
    /// rasteriser takes its fast path for rectangles only in tiles whose pass holds nothing else, so a large
    /// rectangle that comes first is worth a pass of its own. Does nothing where no such path is known.
    virtual void EndPass() {}
    /// How many draws the current pass holds: none since the targets changed, a surface was read, a chain presented
    /// or the pass was ended.
    virtual int DrawsInPass() const { return 0; }

    /// Stretches one rectangle onto another, whatever the state; none means the whole surface.
    /// Both surfaces are A8R8G8B8 or X8R8G8B8. False for a rectangle that leaves its surface.
    virtual bool StretchRect(const Surface& source, const std::optional<Rect>& sourceRect, const Surface& destination,
                             const std::optional<Rect>& destinationRect, Filter filter) = 0;
    /// Fills a rectangle of such a surface, or all of it, whatever the state.
    virtual bool ColorFill(const Surface& surface, const std::optional<Rect>& rect, Color color) = 0;
    /// Makes a texture's lower levels anew from level 0.
    virtual void GenerateMips(const TexturePtr& texture) = 0;
    /// Makes parts of a render target's lower levels anew, each level from level 0 itself as `StretchRect` with a
    /// linear filter makes it: `areas` are of level 0, each on whole texels of the lowest level.
    virtual void RebuildLevels(const TexturePtr& texture, std::span<const Rect> areas);
    /// Makes the same parts of those levels into an atlas that keeps them apart, in place of the texture's own.
    virtual void RebuildLevelsApart(const TexturePtr& texture, std::span<const Rect> areas, const LevelAtlas& atlas);
    /// Gives a texture its storage in the device, with what it holds so far, so that the frame which first draws
    /// with it has none to make: for a large texture that lasts, such as a font set's glyphs. Where the device has a
    /// loader, that makes it on its own thread, and any thread may ask; else the device's thread makes it now.
    virtual void PrepareTexture(const TexturePtr& /*texture*/) {}
    /// The pixels of such a surface, once everything drawn so far has reached it; else empty.
    virtual Image ReadBack(const Surface& surface) = 0;
    /// The same into an image whose storage is kept when it has the surface's size.
    virtual void ReadBack(const Surface& surface, Image& into) { into = ReadBack(surface); }

    /// What is left of the texture budget, in bytes.
    virtual std::uint64_t AvailableTextureMemory() const = 0;
    /// How many shader programs the device has built: one that a draw or a preparation finds missing is compiled and
    /// linked there, which takes milliseconds.
    virtual std::size_t ProgramsBuilt() const { return 0; }

protected:
    RenderState m_state;
};

/// The part of a lower level that an area of level 0 stands for.
Rect AreaOfLevel(const Rect& area, int level);

/// Saves the state and the targets of a device, and puts them back when it goes. These nest.
class StateGuard {
public:
    explicit StateGuard(Device& device);
    ~StateGuard();
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

private:
    Device& m_device;
    RenderState m_state;
    std::array<Surface, kRenderTargetCount> m_targets;
    DepthStencilPtr m_depthStencil;
};

/// Makes ready the draws of such vertices from a state, once with each of these pixel shaders, and puts the state
/// back: for an effect whose state comes only in the middle of a scene.
template <class Vertex>
void PrepareDrawsFrom(Device& device, const RenderState& from, std::initializer_list<PixelShaderPtr> pixelShaders) {
    const StateGuard keeper(device);
    for (const PixelShaderPtr& pixelShader : pixelShaders) {
        device.State() = from;
        device.State().pixelShader = pixelShader;
        device.PrepareDraws<Vertex>();
    }
}

}  // namespace gfx
