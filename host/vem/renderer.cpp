#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>

#include "host/vem/player.h"

namespace vem {
namespace {

constexpr std::size_t kFloatsPerVertex = 5;
/// Reported at the end of a group at the least: the order of the game's frontmost priority.
constexpr int kFrontOrder = 210;
constexpr std::uint32_t kLargestReportedOrder = 0xFFFF;
constexpr int kLargestTarget = 16384;
constexpr Rect kEverywhere{0, 0, kLargestTarget, kLargestTarget};

Rect Intersect(const Rect& a, const Rect& b) {
    const auto end = [](int start, int length) { return std::int64_t{start} + length; };
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const std::int64_t width = std::min(end(a.x, a.width), end(b.x, b.width)) - left;
    const std::int64_t height = std::min(end(a.y, a.height), end(b.y, b.height)) - top;
    return width > 0 && height > 0 ? Rect{left, top, static_cast<int>(width), static_cast<int>(height)} : Rect{};
}

/// Also takes a value that is not a number to 0.
float Limit(float value, float most) {
    return value > 0 ? std::min(value, most) : 0;
}

float PackColor(const Color& color) {
    const auto byte = [](float value) { return static_cast<std::uint32_t>(Limit(value, 1) * 255 + 0.5f); };
    return std::bit_cast<float>(byte(color.a) << 24 | byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b));
}

/// What a clip takes over from its parent.
struct Inherited {
    Matrix matrix;
    /// When the clip only moves within its parent: the parent's matrix and the move. Its corners are
    /// moved first and then taken to the screen, so that pieces which meet at an edge meet at the same
    /// points there, and no pixel along it is drawn twice or left out.
    bool onlyMoves = false;
    Matrix parentMatrix;
    Point move;
    Tint tint;
    format::Blend blend = format::Blend::Normal;
    const format::Filter* filter = nullptr;
    float time = 0;  ///< Of the parent on its timeline, which its children's curves are sampled at.
};

/// Turns one layer into calls of the game's renderer. Triangles that follow each other with one texture,
/// blend and add colour go out together; the multiply colour travels in the vertices.
class LayerPainter {
public:
    LayerPainter(Player& player, const Layer& layer) : m_player(player), m_game(*player.render), m_layer(layer) {}

    /// Runs `draw` within the layer's clip rectangle, starting from and returning to the normal blend.
    void InLayer(const auto& draw) {
        m_game.setBlend(static_cast<int>(m_batch.blend));
        Clipped(m_layer.flags & kLayerClipRect ? m_layer.clipRect : std::nullopt, draw);
        Flush();
        Use({});
    }

    void PaintRoot() { Paint(*m_layer.root, {.matrix = m_layer.ToScreen(), .tint = m_layer.tint}); }

private:
    struct BatchKey {
        int textureId = 0;
        Color add;
        format::Blend blend = format::Blend::Normal;
        const format::Filter* filter = nullptr;
        std::uint32_t flatColor = 0;
        bool operator==(const BatchKey&) const = default;
    };

    void Paint(const Clip& clip, const Inherited& outer) {
        if (!clip.present || (!clip.set.visible && !m_paintingMask))
            return;
        const format::Pose pose = clip.PoseAt(outer.time);
        Inherited own = outer;
        own.tint = outer.tint.Nested(pose);
        if (own.tint.multiply.a <= 0 && own.tint.add.a <= 0 && !m_paintingMask)
            return;
        own.matrix = vem_matrix_multiply(outer.matrix, ToMatrix(pose));
        using format::Channel;
        own.onlyMoves = pose[Channel::ScaleX] == 1 && pose[Channel::ScaleY] == 1 && pose[Channel::Rotation] == 0;
        own.parentMatrix = outer.matrix;
        own.move = {pose[Channel::X] - pose[Channel::PivotX], pose[Channel::Y] - pose[Channel::PivotY]};
        if (clip.CurrentBlend() != format::Blend::Normal)
            own.blend = clip.CurrentBlend();
        if (clip.placement->filter >= 0)
            own.filter = &clip.parent->library->Package().filters[clip.placement->filter];
        if (!clip.children.empty())
            own.time = clip.Time();

        Clipped(m_paintingMask ? std::nullopt : clip.set.clipRect, [&] {
            if (const VEM_BITMAP_INFO* picture = clip.Picture()) {
                if (picture->id > 0)
                    AddQuad(clip.PictureBounds(*picture), *picture, own);
            } else if (!clip.symbol && clip.placement->content == format::Content::Fill) {
                AddFill(clip, own);
            }
            PaintChildren(clip.children, clip.set.bitmap.has_value(), own);
        });
    }

    void PaintChildren(std::span<const Clip::Child> children, bool namedOnly, const Inherited& outer) {
        while (!children.empty()) {
            const Clip& child = *children.front().clip;
            children = children.subspan(1);
            // An absent clip draws nothing, whether it masks or not, and its placement need not be read.
            if (!child.present)
                continue;
            if (child.placement->masks == 0) {
                if (!namedOnly || !child.Name().empty())
                    Paint(child, outer);
            } else if (!m_paintingMask && m_maskLevel < m_player.config.maxMasks) {
                const auto masked = children.first(std::min<std::size_t>(child.placement->masks, children.size()));
                children = children.subspan(masked.size());
                Masked(child, outer, [&] { PaintChildren(masked, namedOnly, outer); });
            }
        }
    }

    void Masked(const Clip& mask, const Inherited& outer, const auto& drawContent) {
        const bool inverted = mask.placement->maskInverted;
        const Rect outerScissor = m_scissor;
        if (!inverted)
            m_scissor = Intersect(m_scissor, CoveredPixels(mask, outer.matrix));
        if (m_scissor.width > 0) {
            ++m_maskLevel;
            Mask(inverted ? MaskOperation::BeginInvertedShape : MaskOperation::BeginShape);
            m_paintingMask = true;
            Paint(mask, outer);
            m_paintingMask = false;
            Mask(MaskOperation::BeginContent);
            drawContent();
            // An inverted mask has raised the stencil everywhere, so it must be lowered everywhere.
            if (inverted)
                Mask(MaskOperation::ResetScissor);
            Mask(MaskOperation::End);
            --m_maskLevel;
        }
        SetScissor(outerScissor);
    }

    static Rect CoveredPixels(const Clip& mask, const Matrix& parentToScreen) {
        const Bounds box =
            Transform(vem_matrix_multiply(parentToScreen, ToMatrix(mask.CurrentPose())), mask.LocalBounds());
        const auto pixel = [](float value) { return static_cast<int>(Limit(value, kLargestTarget)); };
        const int left = pixel(box.left);
        const int top = pixel(box.top);
        return {left, top, pixel(std::ceil(box.right)) - left, pixel(std::ceil(box.bottom)) - top};
    }

    void Clipped(const std::optional<Rect>& rect, const auto& draw) {
        if (!rect)
            return draw();
        const Rect outer = m_scissor;
        const Rect inner = Intersect(outer, *rect);
        if (inner.width == 0)
            return;
        SetScissor(inner);
        draw();
        SetScissor(outer);
    }

    void SetScissor(const Rect& rect) {
        m_scissor = rect;
        Mask(m_maskLevel == 0 && rect == kEverywhere ? MaskOperation::ResetScissor : MaskOperation::BeginContent);
    }

    void Mask(MaskOperation operation) {
        Flush();
        m_game.mask(operation, m_maskLevel, m_scissor.x, m_scissor.y, m_scissor.width, m_scissor.height);
    }

    void AddQuad(const Bounds& box, const VEM_BITMAP_INFO& picture, const Inherited& state) {
        Use({picture.id, state.tint.add, state.blend, state.filter, picture.flatColor});
        const float color = PackColor(state.tint.multiply);
        const Vertex topLeft{picture.uLeft, picture.vTop, color, At(state, box.left, box.top)};
        const Vertex topRight{picture.uRight, picture.vTop, color, At(state, box.right, box.top)};
        const Vertex bottomLeft{picture.uLeft, picture.vBottom, color, At(state, box.left, box.bottom)};
        const Vertex bottomRight{picture.uRight, picture.vBottom, color, At(state, box.right, box.bottom)};
        AddTriangle(topLeft, topRight, bottomLeft);
        AddTriangle(bottomLeft, topRight, bottomRight);
    }

    void AddFill(const Clip& clip, const Inherited& state) {
        const std::vector<float>& outline = clip.placement->outline;
        if (outline.empty())
            return AddQuad(clip.LocalBounds(), {}, state);
        Use({0, state.tint.add, state.blend, state.filter});
        const float color = PackColor(state.tint.multiply);
        const auto corner = [&](std::size_t i) { return Vertex{0, 0, color, At(state, outline[i], outline[i + 1])}; };
        for (std::size_t i = 4; i < outline.size(); i += 2)
            AddTriangle(corner(0), corner(i - 2), corner(i));
    }

    /// As it lies in the stream.
    struct Vertex {
        float u, v, color;
        Point position;
    };
    static_assert(sizeof(Vertex) == kFloatsPerVertex * sizeof(float));

    static Point At(const Inherited& state, float x, float y) {
        if (state.onlyMoves)
            return vem_matrix_transform_point(state.parentMatrix, {x + state.move.x, y + state.move.y});
        return vem_matrix_transform_point(state.matrix, {x, y});
    }

    void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
        constexpr std::size_t kFloatsPerTriangle = 3 * kFloatsPerVertex;
        if (m_player.verticesUsed / kFloatsPerVertex + 3 > static_cast<std::size_t>(m_player.vertexCapacity))
            Flush();
        std::vector<float>& stream = m_player.vertices;
        const std::size_t used = m_player.verticesUsed;
        // Room for a whole batch at once, so that a frame that draws more than any before allocates nothing.
        if (stream.size() < used + kFloatsPerTriangle) {
            const auto batch = static_cast<std::size_t>(m_player.vertexCapacity) * kFloatsPerVertex;
            stream.resize(std::max({used + kFloatsPerTriangle, stream.size() * 2, batch}));
        }
        float* out = stream.data() + used;
        for (const Vertex* vertex : {&a, &b, &c}) {
            std::memcpy(out, vertex, sizeof(Vertex));
            out += kFloatsPerVertex;
        }
        m_player.verticesUsed = used + kFloatsPerTriangle;
    }

    void Use(const BatchKey& key) {
        if (key == m_batch)
            return;
        Flush();
        if (key.blend != m_batch.blend)
            m_game.setBlend(static_cast<int>(key.blend));
        if (key.filter != m_batch.filter)
            SendFilter(key.filter ? *key.filter : format::Filter{});
        m_batch = key;
    }

    void SendFilter(const format::Filter& filter) const {
        const auto sendValues = [&](EffectKind kind, const auto& values) {
            m_game.setEffect(kind, values.has_value(), {.values = values ? *values : std::span<const float>()});
        };
        sendValues(EffectKind::ColorMatrix, filter.matrix);
        sendValues(EffectKind::BrightnessContrast, filter.brightnessContrast);
        sendValues(filter.colorize ? EffectKind::HsvColorize : EffectKind::HsvShift, filter.hsvShift);
        EffectParams tones;
        std::ranges::transform(filter.toneCurves, tones.curves.begin(),
                               [](const auto& c) { return c ? &*c : nullptr; });
        m_game.setEffect(EffectKind::ToneCurves, tones.curves != EffectParams{}.curves, tones);
    }

    void Flush() {
        const std::size_t used = std::exchange(m_player.verticesUsed, 0);
        if (used == 0)
            return;
        const DrawRecord record{.vertexFlags = kLayerVertexFlags,
                                .textureId = m_batch.textureId,
                                .add = m_batch.add,
                                .flatColor = m_batch.flatColor};
        m_game.draw(m_player.vertices.data(), static_cast<int>(used / kFloatsPerVertex), record, m_layer.Block());
    }

    Player& m_player;
    const RenderCallbacks& m_game;
    const Layer& m_layer;
    BatchKey m_batch;
    Rect m_scissor = kEverywhere;
    int m_maskLevel = 0;
    bool m_paintingMask = false;
};

/// `hidden`: a layer above it hides the whole screen. Where the game covers the screen meanwhile and says when its
/// draws are thrown away, a hidden layer is still drawn while the game has another target, such as a capture of its
/// draw order into a picture of its own.
void PaintObject(PlayerLock& player, LayerHandle handle, bool hidden = false) {
    const Layer* layer = player->Find(handle);
    if (!layer)
        return;
    LayerPainter painter(*player, *layer);
    const auto dropsDraws = player->render->dropsDraws;
    const bool knowsTargets = dropsDraws && player->render->coverTarget;
    painter.InLayer([&] {
        // Left out as a whole, it sets the same state as a layer that draws nothing.
        if (layer->root && ((hidden && !knowsTargets) || (dropsDraws && dropsDraws())))
            return;
        if (layer->root)
            return painter.PaintRoot();
        // Copies, since the game may destroy the object while it draws.
        const std::uint32_t header = layer->customKind;
        const Tint tint = layer->tint;
        alignas(void*) const auto block = layer->block;
        const void* given = layer->hasBlock ? block.data() : nullptr;
        const auto draw = player->render->customDraw;
        player.Unlocked([&] { draw(header, &tint.multiply, &tint.add, given); });
    });
}

}  // namespace
}  // namespace vem

using namespace vem;

namespace {

/// The first of the queued layers that is drawn: the last that hides the screen, or the first of all.
std::size_t FirstShown(PlayerLock& player, std::span<const Player::QueuedLayer> queued, const Rect* screen) {
    if (!screen)
        return 0;
    for (std::size_t i = queued.size(); i-- > 0;) {
        const Layer* layer = player->Find(queued[i].handle);
        if (layer && HidesScreen(*layer, *screen))
            return i;
    }
    return 0;
}

void Render(RenderScope scope, unsigned which, const Rect* screen) {
    PlayerLock player;
    const RenderCallbacks* game = player->render;
    if (!game)
        return;
    // A callback may render again, so the queue is used like a stack and by index.
    auto& queue = player->renderQueue;
    const std::size_t first = queue.size();
    for (std::uint32_t age = 0; const Layer* layer : player->Layers())
        if (layer->flags & kLayerVisible && which == (scope == RenderScope::Group ? layer->group : layer->drawOrder))
            queue.push_back({layer->drawOrder, age++, layer->Handle()});
    const std::size_t end = queue.size();
    std::ranges::sort(std::span(queue).subspan(first), {},
                      [](const Player::QueuedLayer& entry) { return std::pair(entry.drawOrder, entry.age); });
    const std::size_t shown = first + FirstShown(player, std::span(queue).subspan(first), screen);

    int reported = -1;
    const auto reach = [&](int order) {
        if (order > reported)
            player.Unlocked([&] { game->priority(reported = order); });
    };
    // What the game draws itself under the hiding layer is hidden as well: up to the hiding layer's own order.
    const auto cover = shown > first ? game->coverTarget : nullptr;
    player.Unlocked(game->beginRender);
    if (cover)
        player.Unlocked([&] { cover(true); });
    for (std::size_t i = first; i < end; ++i) {
        reach(static_cast<int>(std::min(queue[i].drawOrder, kLargestReportedOrder)));
        if (cover && i == shown)
            player.Unlocked([&] { cover(false); });
        PaintObject(player, queue[i].handle, i < shown);
    }
    if (scope == RenderScope::Group)
        reach(kFrontOrder);
    queue.resize(first);
    player.Unlocked(game->endRender);
}

}  // namespace

void vem_render(RenderScope scope, unsigned which) {
    Render(scope, which, nullptr);
}

void vem_render(RenderScope scope, unsigned which, const Rect& screen) {
    Render(scope, which, &screen);
}

void vem_render(LayerHandle layer) {
    PlayerLock player;
    const RenderCallbacks* game = player->render;
    if (!game)
        return;
    player.Unlocked(game->beginRender);
    PaintObject(player, layer);
    player.Unlocked(game->endRender);
}
