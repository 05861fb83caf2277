#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "game/view/pseudo3d/glow_tiles.h"
#include "game/view/pseudo3d/ink_cut.h"
#include "game/view/pseudo3d/mask.h"
#include "game/view/pseudo3d/quad.h"
#include "host/gfx/rects.h"
#include "host/gfx/vertex.h"
#include "qz2d/capture/render_buffer.h"
#include "qz2d/render/draw_callbacks.h"

namespace Game {
class HexagonalBlurEffectMultiStage;
class ScreenCover;
}  // namespace Game

namespace Graphics {

inline constexpr QZ2D::Size kFieldScreen{1080, 1920};

using Pseudo3dVertex = gfx::TexturedVertex;

/// Draws cells of a render buffer as quads in perspective. It collects them during the frame and draws them, the
/// highest quad priority first, right after the 2D layers of its own draw priority. Main thread only.
class Pseudo3dEngine {
public:
    Pseudo3dEngine(std::shared_ptr<CVemRenderBuffer> buffer, QZ2D::Priority drawPriority);
    Pseudo3dEngine(const Pseudo3dEngine&) = delete;
    Pseudo3dEngine& operator=(const Pseudo3dEngine&) = delete;

    /// The corners are in world space.
    void AddQuad(std::int32_t priority, const CVemRenderBuffer::CBufferedLayer& picture, const Pseudo3dQuad& quad,
                 const QuadStyle& style);
    /// Makes the room for the quads of a priority that they will be added at, so that the first of them, when it comes
    /// during play, allocates nothing.
    void PrepareBatch(std::int32_t priority);
    /// For a field that will glow: the device's loader gives the glow's targets their storage now, while the screens
    /// are drawn, where the first glowing frame would take their pages. Without drawing nothing glows.
    void PrepareGlow();
    /// Has a software driver build its code for the glow's blur and the glowing quads now, drawn: see `PrepareDraws`
    /// of the blur.
    void PrepareGlowDraws();
    /// Has a software driver build its code for the field's first drawn states now, drawn once, small, and puts the
    /// device's state and targets back; with the glow, those of the quads that glow. Main thread.
    void DrawFirstStatesOnce(QuadEffect effect);
    /// It counts for as long as somebody else keeps it.
    void AddMask(const std::shared_ptr<Pseudo3d::Pseudo3dMask>& mask);

    void SetScissor(bool enable, const QZ2D::Rect* rect = nullptr);
    bool GetScissor(QZ2D::Rect* rect = nullptr) const;
    /// What hides the foot of the screen later in the frame: quads drawn onto the screen are left out there, but for
    /// those that glow, whose light spreads from what they draw into a target of its own.
    void SetCover(std::shared_ptr<const Game::ScreenCover> cover) { m_cover = std::move(cover); }

    /// The projected picture is moved by the offset and then turned about the centre. Set the offset first: the
    /// rotation keeps the offset that it was set with.
    void SetScreenOffset(QZ2D::Point offset) { m_offset = offset; }
    void SetScreenRotation(QZ2D::Point center, float degrees);
    QZ2D::Point GetScreenOffset() const { return m_offset; }
    QZ2D::Point GetScreenRotationCenter() const { return m_center; }
    float GetScreenRotationAngle() const { return m_angle; }

    void SetCameraMatrix(const Matrix& camera);
    /// From world space to pixels, before the offset.
    const Matrix& GetToScreenMatrix() const { return m_toScreen; }

private:
    /// Those of `DrawFirstStatesOnce`, drawn into a target of that format.
    void DrawFirstStates(QuadEffect effect, gfx::Format format);

    static constexpr std::uint8_t kMaxAnisotropy = 16;
    /// What a mask's stencil holds where it covers the field.
    static constexpr std::uint8_t kCovered = 1;

    struct Pseudo3dDrawRun {
        std::size_t firstQuad;
        QuadStyle style;
    };
    /// The quads wait until the buffer has been drawn for the frame, and are then cut to what it holds.
    struct Pseudo3dBatch {
        std::vector<InkCutter::Corners> quads;
        std::vector<Pseudo3dDrawRun> runs;
    };
    struct MaskEntry {
        std::weak_ptr<Pseudo3d::Pseudo3dMask> mask;
        gfx::DepthStencilPtr stencil;
        bool stale = true;
    };

    using Batches = std::map<std::int32_t, Pseudo3dBatch, std::greater<>>;
    /// A glowing run drawn ahead into the effect target, for the blur that it shares.
    struct LaterRun {
        std::int32_t priority;
        QuadStyle style;
        std::size_t first, count;
    };
    /// Where two glows of a frame share one blur: made as the first is laid, then the second drawn onto the screen
    /// alone and laid from it.
    enum class SharedBlur { None, Drawn, Made, Drawing };

    void Draw();
    void PrepareDevice();
    void DrawMasks();
    void SelectMask(std::int32_t priority, const gfx::DepthStencilPtr& unmasked);
    void DrawBatch(Batches::iterator batch);
    /// A run's vertices, cut to what the buffer holds.
    void CutRun(const Pseudo3dBatch& batch, std::size_t run, std::vector<Pseudo3dVertex>& vertices);
    /// As a glowing run ends at that run: where the next glowing runs of the frame lie so far from it that neither's
    /// blur reads what the other lights within its reach, draws them into the effect target now, so that one blur
    /// serves both. True where it did.
    bool DrawLaterGlowAhead(Batches::iterator batch, std::size_t run);
    /// Cuts the next glowing runs from that run on, up to the first after them that draws and does not glow, as
    /// `DrawBatch` meets them, into the later runs; returns the box of the pixels that they may draw.
    gfx::Rect FindLaterGlow(Batches::iterator batch, std::size_t run);
    /// The pixels that a glow of what glows within `ink` may change: its reach, within the scissor and the rows shown.
    gfx::Rect GlowReached(const gfx::Rect& ink) const;
    /// Lays the glow made over those tiles, within `changed`.
    void LayGlow(GlowTiles& tiles, const gfx::Rect& changed);
    /// The pixels that those vertices may draw within the clip.
    gfx::Rect ScreenBox(std::span<const Pseudo3dVertex> vertices, const gfx::Rect& clip) const;
    Pseudo3dBatch& FindBatch(std::int32_t priority);
    /// The scissor that the game set.
    gfx::ScissorState OwnScissor() const;
    /// That, and for a quad that does not glow the rows that the cover leaves shown.
    gfx::ScissorState ScissorFor(const QuadStyle& style) const;
    /// Asks the buffer for the lower levels under a quad that reads them, by its texture coordinates.
    void NeedLowerLevels(const float (&u)[2], const float (&v)[2]);
    /// How far past its ink a picture of the buffer may be read.
    float InkMargin(const QuadStyle& style) const;
    void SwitchEffect(QuadEffect effect);
    /// Builds the draw state of the field, its glow and its masks' stencils while the play loads.
    void PrepareDraws();
    /// Adds what glowing vertices cover on the screen within the clip to the glow's box and its tiles.
    void MarkGlow(std::span<const Pseudo3dVertex> vertices, const gfx::Rect& clip);

    gfx::Device& m_device;
    std::shared_ptr<CVemRenderBuffer> m_buffer;
    /// Batches stay once they are made, so that a steady frame allocates nothing.
    Batches m_batches;
    std::vector<MaskEntry> m_masks;
    InkCutter m_cutter;
    std::vector<Pseudo3dVertex> m_vertices;
    std::vector<gfx::PositionVertex> m_maskVertices;

    Matrix m_cameraOnScreen = kIdentity;
    Matrix m_screenTransform = kIdentity;
    Matrix m_toScreen = kIdentity;
    bool m_screenTransformChanged = false;
    QZ2D::Point m_offset;
    QZ2D::Point m_center{kFieldScreen.width / 2, kFieldScreen.height / 2};
    float m_angle = 0;
    bool m_scissorEnabled = false;
    QZ2D::Rect m_scissor{};
    std::shared_ptr<const Game::ScreenCover> m_cover;
    int m_shownRows = kFieldScreen.height;  ///< in this frame's draw

    gfx::VertexShaderPtr m_vertexShader;
    gfx::PixelShaderPtr m_plainShader, m_twoTargetShader;
    gfx::TexturePtr m_effectTarget;
    /// Around what glows in the effect target; all of it until the first fill, as a new target holds anything.
    gfx::Rect m_glowInk{0, 0, kFieldScreen.width, kFieldScreen.height};
    std::shared_ptr<Game::HexagonalBlurEffectMultiStage> m_glow;
    /// The tiles that the glowing triangles cover since the glow was last laid, and those that their glow reaches.
    GlowTiles m_inkTiles, m_glowTiles;
    SharedBlur m_sharedBlur = SharedBlur::None;
    /// Of the first of two glows that share a blur: what glows; of the second, its runs, vertices and tiles, the
    /// pixels that it may change and those that the shared blur changes.
    gfx::Rect m_firstInk;
    std::vector<LaterRun> m_laterRuns;
    std::vector<Pseudo3dVertex> m_laterVertices;
    GlowTiles m_laterGlowTiles;
    gfx::Rect m_laterReached, m_laterChanged;
    gfx::DepthStencilPtr m_unmasked;  ///< in this frame's draw
    QuadEffect m_currentEffect = QuadEffect::None;
    bool m_cutsToInk;
    QZ2D::LevelFlags m_drawLevel{};  ///< Only the draw priority's.
    QZ2D::DrawHook m_drawHook;
};

}  // namespace Graphics
