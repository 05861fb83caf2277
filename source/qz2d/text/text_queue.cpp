/*
 * Gathers a frame's texts as commands over one shared array of records and draws them one priority
 * at a time. The caller lays a text out in the free records, and Add then claims them from the
 * front. Draw turns each matching command into vertices in target pixels and sends them as one
 * triangle strip for as long as clip and colours stay the same. Clear starts over and keeps the
 * memory.
 */
#include "qz2d/text/text_queue.h"

#include <algorithm>
#include <cmath>

#include "host/gfx/device.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/render_stats.h"
#include "qz2d/render/shader_sources.h"
#include "qz2d/text/glyph_cache.h"
#include "qz2d/text/glyph_strips.h"
#include "qz2d/text/text_pass.h"

using QZ2D::PointF;

namespace {

constexpr std::size_t kCommandCapacity = 1024;
constexpr std::size_t kVerticesPerGlyph = 10;

// Compares just what Flush sets for a whole draw. Position, scale, rotation and fades are already
// worked into the vertices, so texts that differ there can share one. Colours count as equal when
// their bytes are: 0.5 and 0.501 both give 127.
bool CanShareBatch(const qz2d::TextOptions& a, const qz2d::TextOptions& b) {
    return a.clip == b.clip && QZ2D::ToARGB(a.color) == QZ2D::ToARGB(b.color) &&
           QZ2D::ToARGB(a.colorOffset) == QZ2D::ToARGB(b.colorOffset);
}

/// The share of a vertex's ink that is left at x, where the text fades towards its clip's ends.
float InkLeftAt(float x, const qz2d::TextOptions& options) {
    // A width of 0 means no fade at that end, and is never divided by. With clip.x 100 and
    // fadeLeft 20, x = 105 gives 5 / 20 = 0.25.
    const auto ramp = [](float inside, int width) {
        return width > 0 ? std::clamp(inside / static_cast<float>(width), 0.0f, 1.0f) : 1.0f;
    };
    const QZ2D::Rect& clip = options.clip;
    return ramp(x - static_cast<float>(clip.x), options.fadeLeft) *
           ramp(static_cast<float>(clip.x + clip.width) - x, options.fadeRight);
}

gfx::Color Faded(gfx::Color color, float share) {
    const auto alpha = static_cast<gfx::Color>(std::lround(static_cast<float>(color >> 24) * share));
    return (color & 0x00FFFFFFu) | alpha << 24;
}

/// Maps pixels onto the whole of the current target, whatever projection the layers use.
void ProjectOntoTarget(gfx::Device& device) {
    const gfx::Rect target = device.GetRenderTarget(0).Bounds();
    const auto width = static_cast<float>(std::max(target.Width(), 1));
    const auto height = static_cast<float>(std::max(target.Height(), 1));
    // Each row yields one output component. On a target 640 wide, x = 0 gives -1 and x = 640 gives
    // 2 - 1 = 1; y is flipped, so the top edge lands on 1.
    const float transposed[] = {2 / width, 0,           0, -1,    //
                                0,         -2 / height, 0, 1,     //
                                0,         0,           0, 0.5f,  //
                                0,         0,           0, 1};
    device.State().SetVertexMatrix(QZ2D::kProjectionRegister, transposed);
}

}  // namespace

namespace qz2d {

TextTransform::TextTransform(float scaleX, float scaleY, float radians, PointF move)
    : m_scaleX(scaleX),
      m_scaleY(scaleY),
      m_sine(radians != 0 ? std::sin(radians) : 0),
      m_cosine(radians != 0 ? std::cos(radians) : 1),
      m_move(move) {}

PointF TextTransform::operator()(PointF point) const {
    // Scaling comes first, so it acts along the text's own axes. With scaleX 2, a quarter turn and
    // a move of (10, 10), the point (3, 0) becomes (6, 0), then (0, 6), then (10, 16).
    const float x = point.x * m_scaleX;
    const float y = point.y * m_scaleY;
    return {x * m_cosine - y * m_sine + m_move.x, x * m_sine + y * m_cosine + m_move.y};
}

// Records and vertices are left untouched, so that a large set costs only the memory that its texts need, and a text
// drawn during a track allocates nothing.
TextQueue::TextQueue(int recordCapacity)
    : m_recordCapacity(std::max(recordCapacity, 0)),
      m_records(std::make_unique_for_overwrite<Character[]>(m_recordCapacity)) {
    m_commands.reserve(kCommandCapacity);
    m_vertices.reserve(m_recordCapacity * kVerticesPerGlyph);
    m_strips.reserve(m_recordCapacity * kVerticesPerGlyph);
}

void TextQueue::Add(QZ2D::Priority priority, int recordCount, PointF origin, const TextOptions& options,
                    std::shared_ptr<const GlyphStrips> strips) {
    if (m_commands.size() < kCommandCapacity) {
        // FreeRecords still begins at this text, as m_recordsUsed moves on only below. recordCount
        // must not exceed what is free.
        m_commands.push_back({priority, origin, options, FreeRecords().first(recordCount), std::move(strips)});
        m_hasCommands[priority].store(true, std::memory_order_relaxed);
    }
    m_recordsUsed += recordCount;
    m_empty.store(false, std::memory_order_relaxed);
}

void TextQueue::Clear() {
    m_recordsUsed = 0;
    m_commands.clear();
    for (std::atomic<bool>& has : m_hasCommands)
        has.store(false, std::memory_order_relaxed);
    m_empty.store(true, std::memory_order_relaxed);
}

void TextQueue::Draw(QZ2D::Priority priority, GlyphCache& glyphs, bool accumulateAlpha) {
    if (!HasCommands(priority) || !glyphs.GetChipTexture().IsUsable() || !GetRenderContext().HasDevice())
        return;
    // Where the draw would be thrown away, only the warnings that making it gives are left.
    if (GetRenderContext().DropsDraws()) {
        for (const Command& command : m_commands) {
            if (command.priority == priority && !HasCurrentStrips(command, glyphs))
                WarnOfGlyphsWithoutChips(command.records, glyphs);
        }
        return;
    }
    const gfx::TexturePtr texture = glyphs.GetChipTexture().Fetch();
    if (!texture)
        return;
    // Made before the projection and blend change, so that the state it saves and later restores
    // is the caller's.
    const QZ2D::TextPass pass(texture, gfx::Filter::Anisotropic, gfx::Filter::Linear);
    gfx::Device& device = GetRenderContext().GetDevice();
    ProjectOntoTarget(device);
    // A picture of its own that composes the alpha of what is drawn into it accumulates it already.
    if (accumulateAlpha && !GetRenderContext().ComposesAlpha())
        device.State().blend.alpha = {gfx::BlendOp::Add, gfx::Blend::SrcAlpha, gfx::Blend::One};

    const TextOptions* batch = nullptr;
    for (const Command& command : m_commands) {
        if (command.priority != priority)
            continue;
        // The waiting vertices belong to the earlier options, so they go out before this text adds
        // its own.
        if (batch && !CanShareBatch(*batch, command.options))
            Flush(*batch);
        batch = &command.options;
        BuildVertices(command, glyphs);
    }
    // HasCommands was true, and Add sets that flag only along with a command, so batch is not null
    // here.
    Flush(*batch);
}

bool TextQueue::HasCurrentStrips(const Command& command, const GlyphCache& glyphs) {
    return command.strips && command.strips->metricsVersion == glyphs.GetMetricsVersion();
}

void TextQueue::BuildVertices(const Command& command, const GlyphCache& glyphs) {
    const std::vector<gfx::TexturedVertex>* strips = &m_strips;
    if (HasCurrentStrips(command, glyphs)) {
        strips = &command.strips->vertices;
    } else {
        m_strips.clear();
        AppendGlyphStrips(command.records, glyphs, m_strips);
    }
    const TextOptions& options = command.options;
    const TextTransform toScreen(options.scaleX, options.scaleY, options.rotation, command.origin);
    const bool fades = options.fadeLeft > 0 || options.fadeRight > 0;
    for (const gfx::TexturedVertex& vertex : *strips) {
        // The fade is measured after the transform, since the clip is in target pixels too.
        const PointF point = toScreen({vertex.x, vertex.y});
        const gfx::Color color = fades ? Faded(vertex.color, InkLeftAt(point.x, options)) : vertex.color;
        m_vertices.push_back({point.x, point.y, 0, color, vertex.u, vertex.v});
    }
}

void TextQueue::Flush(const TextOptions& options) {
    if (m_vertices.empty())
        return;
    CDirectX& context = GetRenderContext();
    const QZ2D::Rect& clip = options.clip;
    // A default clip switches the scissor off. Otherwise position and size become edges: x 10 and
    // width 50 give 10 to 60.
    context.GetDevice().State().scissor = {clip != QZ2D::Rect{},
                                           {clip.x, clip.y, clip.x + clip.width, clip.y + clip.height}};
    context.SetColorConstants(options.color, &options.colorOffset);
    context.NoteUnplacedInk();
    context.GetDevice().Draw(gfx::Primitive::TriangleStrip, m_vertices);
    GetRenderStats().AddDraw(gfx::Primitive::TriangleStrip, m_vertices);
    m_vertices.clear();
}

}  // namespace qz2d
