#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/gfx/level_atlas.h"
#include "host/gfx/vertex.h"
#include "qz2d/render/draw_callbacks.h"
#include "qz2d/types.h"

/// Diverts the main screen's layers of the priorities from `low` up to, but without, `high` into a texture, frame
/// after frame. It belongs to the main thread, except that a load thread may make one and create it once.
class CPriorityRangeRenderTarget {
public:
    CPriorityRangeRenderTarget();
    virtual ~CPriorityRangeRenderTarget();
    CPriorityRangeRenderTarget(const CPriorityRangeRenderTarget&) = delete;
    CPriorityRangeRenderTarget& operator=(const CPriorityRangeRenderTarget&) = delete;

    static constexpr int kDefaultMipLevels = 5;

    /// While the screens are drawn, makes a texture for a target and gives it its storage now, in a frame that may
    /// take its time, for the next `Create` of that size and levels to take rather than make its own: the frame
    /// that first clears a new target would otherwise make its storage. The device's thread only.
    static void PrepareTexture(int width, int height, int levels);
    /// The same from any thread, drawn or not, with the storage given by the device's loader, if there is one,
    /// meanwhile: for a target that is made in a frame to come and drawn into in the frame that makes it.
    static void OfferTexture(int width, int height, int levels);
    /// While the screens are drawn, from any thread: a depth and stencil surface of that size for the next `Create`
    /// with depth to take, given its storage by the device's loader meanwhile, for a target whose first capture comes
    /// in the frame that makes it.
    static void OfferDepthStencil(int width, int height);
    /// Lets go of the textures and surfaces that no `Create` took.
    static void DropPreparedTextures();

    /// How many levels a mipmapped target is made with; for the next `Create`.
    void SetMipLevels(int levels) { m_mipLevels = levels; }
    /// Whether a mipmapped target keeps its lower levels apart, in an atlas, in place of its texture's own, which
    /// are then left unmade: for a target whose lower levels only a reader of the atlas reads. For the next `Create`.
    void SetLevelsApart(bool apart) { m_levelsApart = apart; }
    /// Releases what it has first, and enables the capture.
    bool Create(int width, int height, int low, int high, bool mipmapped, bool withDepth, gfx::Color clearColor,
                float clearDepth = 1, std::uint8_t clearStencil = 0, gfx::Format format = gfx::Format::A8R8G8B8);
    bool CreateMipmapped(int width, int height, int low, int high, bool withDepth, gfx::Color clearColor,
                         gfx::Format format = gfx::Format::A8R8G8B8);
    bool CreateMipmappedColor(int width, int height, int low, int high, gfx::Color clearColor);
    virtual void Release();

    /// While it is false the layers go to the screen.
    std::atomic<bool>& Enabled() { return m_enabled; }
    /// For a target that is painted afresh for each frame and only ever shown on a screen: while the screens are not
    /// drawn, neither is it, and its layers go to the screen.
    void SetScreensOnly(bool screensOnly) { m_screensOnly = screensOnly; }

    // The drawing of a frame calls these at the ends of the range. False when there was nothing to do.
    virtual bool BeginCapture();
    virtual bool EndCapture();

    const gfx::TexturePtr& GetTexture() const { return m_texture; }
    /// Empty unless the lower levels are kept apart.
    const gfx::LevelAtlas& GetLevelAtlas() const { return m_levelAtlas; }
    int GetWidth() const { return m_size.width; }
    int GetHeight() const { return m_size.height; }
    int GetLowPriority() const { return m_low; }

protected:
    bool IsCapturing() const { return m_saved.has_value(); }
    /// Out to whole texels of the smallest level.
    gfx::Rect AlignToMips(const gfx::Rect& area) const;
    /// Clears that part of the target, and leaves the scissor test on, around it.
    void Clear(const gfx::Rect& area) const;
    /// The same between the draws of a capture, whatever they have set: the device's targets, viewport and scissor
    /// stay as they were.
    void ClearBetweenDraws(const gfx::Rect& area) const;

private:
    struct SavedTargets {
        gfx::Surface color;
        gfx::DepthStencilPtr depth;
    };

    // Each is read once, at the start or the end of a capture, and lives until the next.

    /// The parts of the texture that are drawn into, each cleared and given its lower levels in every frame. The rest
    /// stays as it was.
    virtual std::span<const gfx::Rect> UsedAreas() const { return {&m_whole, 1}; }
    /// The parts that may hold something, which are cleared before a capture draws. Texels that no capture draws
    /// must be clear too, out to whole texels of the smallest level, as the lower levels are made from them.
    virtual std::span<const gfx::Rect> AreasToClear() const { return UsedAreas(); }
    /// The parts whose lower levels are read, which are made anew once a capture has drawn.
    virtual std::span<const gfx::Rect> AreasToMip() const { return UsedAreas(); }
    /// Makes the lower levels of those parts anew from level 0.
    void RebuildMips();
    void RestoreTargets();

    std::atomic<bool> m_enabled = false;
    bool m_screensOnly = false;
    int m_mipLevels = kDefaultMipLevels;
    bool m_levelsApart = false;
    int m_low = 0;
    int m_high = 0;
    QZ2D::Size m_size;
    gfx::Rect m_whole;  ///< The texture's bounds.
    gfx::TexturePtr m_texture;
    gfx::LevelAtlas m_levelAtlas;
    gfx::DepthStencilPtr m_depth;
    gfx::Color m_clearColor = gfx::kTransparent;
    float m_clearDepth = 1;
    std::uint8_t m_clearStencil = 0;
    std::optional<SavedTargets> m_saved;      ///< While it captures.
    std::vector<gfx::Rect> m_areasToRebuild;  ///< Room for the parts whose lower levels are made, kept between frames.
    QZ2D::DrawHook m_beginHook;
    QZ2D::DrawHook m_endHook;
};

/// Captures a range and at once draws it back, but only inside some triangles.
class CPriorityRangeMask : public CPriorityRangeRenderTarget {
public:
    bool CreateMask(int width, int height, int low, int high);

    /// In pixels of the screen. Triangles stay until they are cleared.
    void AddTriangle(QZ2D::PointF first, QZ2D::PointF second, QZ2D::PointF third);
    void ClearTriangles() { m_triangles.clear(); }

    bool EndCapture() override;

private:
    std::vector<gfx::TexturedVertex> m_triangles;
};
