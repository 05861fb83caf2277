#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/gfx/state.h"
#include "host/gfx/vertex.h"
#include "host/vem/callbacks.h"
#include "qz2d/render/covering_quad.h"
#include "qz2d/render/effect_block.h"
#include "qz2d/render/pass_leads.h"
#include "qz2d/types.h"

namespace QZ2D {
class KeptCells;
class PixelShaderSet;
struct InkRecord;
}  // namespace QZ2D

/// The render context, through which the player's draws, and the game's own between them, reach the device.
/// It works between QZ2D::Initialize and QZ2D::Terminate, on the main thread.
///
/// To draw gfx::TexturedVertex in pixels yourself: PrepareOwnDrawing, then bind a texture and draw with the device.
class CDirectX {
public:
    static constexpr int kVertexCapacity = 4096;
    using Matrix = std::array<float, 16>;

    CDirectX();
    ~CDirectX();

    bool Start(gfx::Device& device);
    void Stop();
    bool HasDevice() const { return m_device != nullptr; }
    gfx::Device& GetDevice() const { return *m_device; }
    /// 2 x 2. Any thread may ask for it.
    const gfx::TexturePtr& GetWhiteTexture() const { return m_whiteTexture; }

    /// The size of the target that is being drawn. Setting it touches nothing else.
    QZ2D::Size GetRenderSize() const { return m_renderSize; }
    void SetRenderSize(int width, int height) { m_renderSize = {width, height}; }
    /// The device's viewport when the engine started.
    QZ2D::Size GetStartSize() const { return m_startSize; }
    /// These make the viewport, the scissor rectangle and the projection cover the render size.
    void ResetViewport();
    void ResetScissor();
    /// With an offset, all that is drawn moves by that many pixels.
    void SetOrthoProjection(QZ2D::PointF offset = {});
    /// All of the above, for a target that has just been set.
    void FitTarget(int width, int height);

    /// Row by row, for row vectors.
    void SetProjection(const Matrix& matrix);
    /// Into vertex constants 0 to 3.
    void UploadProjection();

    void SetDefaultRenderStates();
    void SetDefaultShaders();
    /// All that the game's own draw of gfx::TexturedVertex needs but a texture: the normal blend, plain colours, the
    /// present projection and no scissor test.
    void PrepareOwnDrawing();
    /// Takes a QZ2D::BlendNumber; another number gives a warning.
    void SetRenderState(int blendNumber);
    int GetBlendNumber() const { return m_blendNumber; }
    /// For code that has set the device's blend itself.
    void NoteBlendNumber(int blendNumber) { m_blendNumber = blendNumber; }
    /// While on, the blends that the render states set lay each draw's coverage over the target's alpha, as a
    /// picture of its own needs to be shown later as it would have been drawn; off, the target keeps the larger
    /// coverage.
    void ComposeAlpha(bool on);
    bool ComposesAlpha() const;
    void SetColorConstants(const QZ2D::ColorF& multiply, const QZ2D::ColorF* add = nullptr);

    /// An id below 1 stands for plain white. False when the texture is gone.
    bool SetTextureAndEffect(int textureId, const QZ2D::EffectBlock* block);
    /// Binds a texture to stage 0, clamped.
    void BindTexture(gfx::TexturePtr texture, gfx::Filter minify, gfx::Filter magnify);
    /// Draws a stream of the player's, in several batches if it must. `flatColor`, when not 0, is the one opaque
    /// colour of every picture in it.
    void DrawPrimitives(const float* stream, int vertexCount, std::uint32_t vertexFlags, vem::PrimitiveKind kind,
                        gfx::Color flatColor = 0);
    /// Whether what DrawPrimitives would draw now is thrown away: it reaches no target and no record or kept cells.
    bool DropsDraws() const;

    /// While a record is set, each stream drawn notes its box in it, and any other draw of the player's makes it
    /// anywhere. The owner of the record stops it before the record goes.
    void RecordInk(QZ2D::InkRecord* record) { m_ink = record; }
    void StopRecordingInk(const QZ2D::InkRecord* record) {
        if (m_ink == record)
            m_ink = nullptr;
    }
    /// While cells are set, each stream drawn asks them first whether it may be left out. The owner stops them before
    /// they go.
    void KeepCells(QZ2D::KeptCells* cells) { m_kept = cells; }
    void StopKeepingCells(const QZ2D::KeptCells* cells) {
        if (m_kept == cells)
            m_kept = nullptr;
    }
    /// For draws that do not go through DrawPrimitives: text, masks, primitives and the game's own (PrepareOwnDrawing
    /// calls it).
    void NoteUnplacedInk();
    /// The part of the target that a draw in the present state reaches, in the device's positions, while positions
    /// are its pixels: a triangle that lies wholly outside it draws nothing, and leaving it out gives the same pixels.
    /// None while ink is recorded or cells are kept, which see every draw.
    std::optional<gfx::Rect> ReachableArea() const;

    /// The colour adjustment of draws without an effect, until the next render begins.
    void SetEffectParam(vem::EffectKind kind, bool enable, const vem::EffectParams& params);
    void ResetColorAdjust();
    void ApplyColorAdjust();

private:
    gfx::RenderState& State() const;
    /// Whether a quad that hides everything under it may be drawn as a clear: the normal blend and the default
    /// shader, drawing straight in pixels, with no test or mask.
    bool MayClearForQuad() const;
    /// Whether positions are the target's pixels: the plain projection over the whole target.
    bool DrawsInPixels() const;
    /// The pixels of the quad that a stream begins with when it is a rectangle along the axes over a large part of
    /// the target and the first draw of the device's pass: drawn in a pass of its own, it takes a software
    /// rasteriser's fast path wherever it lies. Otherwise none, and always while cells are kept.
    std::optional<gfx::Rect> LeadingRectangle(gfx::Primitive primitive,
                                              std::span<const gfx::TexturedVertex> vertices) const;
    /// Tells the watched pass what an opaque batch hides: its quads that lie along the axes.
    void NoteOpaquePixels(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> batch);
    /// Whether a batch of triangles lies wholly outside the reachable area.
    bool ReachesNoPixel(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> batch) const;
    /// Draws one batch of a stream, unblended where that gives the same pixels, unless the kept cells hold it. A
    /// large picture whose lower rows alone are opaque is drawn as two, those rows unblended.
    void DrawBatch(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> batch);
    /// Draws a piece, unblended when it asks for that and blending it would not join it to the piece before.
    void DrawPiece(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> batch, bool unblended);
    /// Whether the piece drawn last was blended, in the state and into the target of the next, with nothing drawn
    /// after it, and the next is not large: an opaque piece drawn blended then joins it in one batch of the driver's,
    /// with the same pixels. Never into a screen whose draws the device takes, which tells what an opaque piece
    /// covers by its being unblended.
    bool JoinsBlendedPiece(std::span<const gfx::TexturedVertex> batch) const;
    /// A large quad cut where the rows of its picture that it reads are opaque from there down, when they are a
    /// large part of it and the part below comes out opaque; otherwise nothing. Never while ink is recorded or cells
    /// are kept, which take each draw as a whole.
    std::optional<QZ2D::QuadPair> CutAtOpaqueFoot(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> batch);
    /// Whether the kept cells hold the draw already, so that it is left out.
    bool IsKept(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> vertices) const;
    /// Whether the draw comes out opaque wherever it lies: the normal blend and the default shader, with opaque
    /// vertices over texels known to be opaque. Blending it gives the pixels it draws, so it may be drawn unblended,
    /// and then a software rasteriser leaves out what it covers.
    bool HidesWhatLiesUnder(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> vertices);
    /// The sampler of stage 0 as it reads these vertices: a quad that lays its texels on pixels is not shrunk, so any
    /// filter reads there what a smooth one does.
    gfx::SamplerState SamplerOf(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> vertices) const;
    /// Whether the draw comes out opaque wherever its texels are: all that HidesWhatLiesUnder asks but the texels.
    bool BlendsOpaqueTexelsOpaque(std::span<const gfx::TexturedVertex> vertices) const;
    /// Whether an opaque picture that `HidesWhatLiesUnder` gives has its texels laid on pixels as they are.
    bool CopiesTexels(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> vertices) const;
    /// Clears instead of drawing the stream's first quad, when that gives the same pixels.
    bool ClearsForFirstQuad(const float* stream, int vertexCount, std::uint32_t vertexFlags, gfx::Color flatColor);

    gfx::Device* m_device = nullptr;
    QZ2D::Size m_renderSize;
    QZ2D::Size m_startSize;
    Matrix m_transposedProjection{};
    /// Set while the projection is the plain one of this render size, which maps positions to pixels.
    std::optional<QZ2D::Size> m_pixelProjectionSize;
    int m_blendNumber = QZ2D::kBlendNormal;
    gfx::BlendFunction m_alphaBlend;
    gfx::VertexShaderPtr m_vertexShader;
    gfx::TexturePtr m_whiteTexture;
    std::unique_ptr<QZ2D::PixelShaderSet> m_pixelShaders;
    std::vector<gfx::TexturedVertex> m_scratch;
    std::vector<gfx::Rect> m_sampledTexels;
    QZ2D::InkRecord* m_ink = nullptr;
    QZ2D::KeptCells* m_kept = nullptr;
    QZ2D::PassLeads m_passLeads;
    /// A piece's state, its target and the draws of the device's pass after it, with the textures, shaders and target
    /// named by their addresses alone, so that it holds none of them. One let go of may leave its address to another,
    /// which can then only draw an opaque piece blended with the same pixels.
    struct PieceMark {
        gfx::RenderState state;
        std::array<const gfx::Texture*, gfx::kSamplerCount> textures{};
        const void* vertexShader = nullptr;
        const void* pixelShader = nullptr;
        const gfx::Texture* target = nullptr;
        int level = 0;
        int drawsInPass = 0;

        bool operator==(const PieceMark&) const = default;
    };
    PieceMark MarkOfPiece() const;
    /// The piece drawn last, while it was blended and drawn; else none.
    std::optional<PieceMark> m_blendedPiece;
};

namespace qz2d {

CDirectX& GetRenderContext();

}  // namespace qz2d
