#pragma once

#include <optional>

#include "host/gfx/state.h"
#include "host/gfx/types.h"
#include "qz2d/types.h"

namespace QZ2D {

/// A texture that layers can be drawn into for a while, after which the screen is exactly as it was. It holds
/// straight colour, as a picture does, so that it is shown as what was drawn into it would have been shown: the
/// layers are drawn into a texture of its own, which holds them with their colour weighed by their coverage, and
/// the end takes that weight out.
class CRenderTargetTexture {
public:
    CRenderTargetTexture() = default;
    ~CRenderTargetTexture() { Release(); }
    CRenderTargetTexture(const CRenderTargetTexture&) = delete;
    CRenderTargetTexture& operator=(const CRenderTargetTexture&) = delete;

    /// A software driver compiles a draw state's code at the first draw in it: this draws a picture whose sides are
    /// powers of two and one whose sides are not once each, so that the frame of the first picture that a scene makes
    /// has nothing to compile. Main thread only.
    static void DrawOnce();

    /// From any thread, drawn or not: the textures of a picture of that size, given their storage by the device's
    /// loader meanwhile, for the next `Create` of that size to take rather than make its own: the frame that first
    /// clears a new picture would otherwise give it its storage.
    static void Offer(int width, int height);
    /// Lets go of the textures that no `Create` took.
    static void DropOffered();

    /// A8R8G8B8.
    bool Create(int width, int height);
    void Release();
    const gfx::TexturePtr& GetTexture() const { return m_texture; }
    /// For a picture that is drawn afresh in every frame that shows it, and shown only on the screens: while they are
    /// not drawn, neither is it (`gfx::Texture::MarkDrawnEachFrame`). Until the next `Create`.
    void MarkDrawnEachFrame() const;

    /// There is no stencil meanwhile, so a mask cuts only to its bounding rectangle. Main thread only.
    void Begin();
    void End();

private:
    struct Saved {
        gfx::Viewport viewport;
        gfx::Surface target;
        gfx::DepthStencilPtr depthStencil;
        gfx::Rect scissor;
        Size renderSize;
        bool composedAlpha = false;
    };

    /// From the drawn texture into the shown one.
    void Straighten() const;

    gfx::TexturePtr m_texture;
    gfx::TexturePtr m_drawn;  ///< Null without the shader.
    gfx::PixelShaderPtr m_straighten;
    std::optional<Saved> m_saved;
};

}  // namespace QZ2D
