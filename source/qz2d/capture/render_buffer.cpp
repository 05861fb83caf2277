/*
 * Packs layers and sprites into cells of one texture, so that others can draw them as plain
 * textured rectangles. Creating an item scales its content, takes a cell, places and clips the
 * content there and stores the matching texture coordinates. Each capture then redraws the
 * contents through the base class. To clear little, it records where ink fell and clears those
 * boxes before the next capture, unless `m_kept` takes over and names the areas itself. Cells are
 * never given back singly; only `Release` empties the atlas.
 */
#include "qz2d/capture/render_buffer.h"

#include <algorithm>

#include "host/gfx/device.h"
#include "host/gfx/rects.h"
#include "host/gfx/texture.h"
#include "host/zel/log.h"
#include "platform/math/numbers.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/render/render_context.h"

using namespace QZ2D;

namespace qz2d {

using Item = CVemRenderBuffer::Item;

}  // namespace qz2d

namespace {

constexpr char kAtlasLogCategory[] = "CBufferedLayer";
constexpr float kLargestSmoothedScale = 0.5f;
/// Texels that a union of two rectangles may add without need, about what one more clear or copy costs.
constexpr int kLargestWaste = 128 * 128;
/// Separate areas of the buffer that a frame asks for.
constexpr std::size_t kRoomForAreas = 64;

/// Adds a rectangle to a few that cover everything added, uniting it with one that it overlaps or touches. Ink is
/// only united where that adds little, or cells side by side would add up to a box around all of them.
void AddCovered(std::vector<gfx::Rect>& covered, const gfx::Rect& area, bool wasteLittle = false) {
    const auto touches = [&](const gfx::Rect& other) {
        // Shared edges count as touching: 0 to 10 meets 10 to 20. The area joins the first match
        // only, and the grown rectangle is not compared with the others again, so entries may
        // overlap, but everything added stays covered.
        const bool meets = area.left <= other.right && other.left <= area.right && area.top <= other.bottom &&
                           other.top <= area.bottom;
        return meets && (!wasteLittle || gfx::UnionWaste(area, other) <= kLargestWaste);
    };
    if (const auto found = std::ranges::find_if(covered, touches); found != covered.end())
        *found = gfx::Union(*found, area);
    else
        covered.push_back(area);
}

Size ScaledSize(const CLayerBase& content, float scaleX, float scaleY) {
    // Fractions are cut off: 101 at scale 0.5 gives 50.
    return {static_cast<int>(static_cast<float>(content.GetWidth()) * scaleX),
            static_cast<int>(static_cast<float>(content.GetHeight()) * scaleY)};
}

}  // namespace

qz2d::Item CVemRenderBuffer::Items::Find(int package, std::string_view name) const {
    const auto names = index.find(package);
    if (names == index.end())
        return nullptr;
    const auto found = names->second.find(name);
    return found != names->second.end() ? found->second : nullptr;
}

qz2d::Item CVemRenderBuffer::Items::Add(int package, std::string_view name, const qz2d::Item& item) {
    // A second item under the same name replaces the first in the index, while `inOrder` holds
    // both, so the older one still gets its frames set.
    index[package][std::string(name)] = item;
    return inOrder.emplace_back(item);
}

CVemRenderBuffer::CVemRenderBuffer() {
    SetScreensOnly(true);
    // Asked for and drawn while the field is drawn, and made at each capture, which allocate nothing during a track.
    for (std::vector<gfx::Rect>* areas : {&m_mipsNeeded, &m_toClear, &m_levelsToMake, &m_inked, &m_used})
        areas->reserve(kRoomForAreas);
}

CVemRenderBuffer::~CVemRenderBuffer() {
    // The render context was given pointers to these two members, which must be withdrawn before
    // they are destroyed.
    qz2d::GetRenderContext().StopRecordingInk(&m_ink);
    qz2d::GetRenderContext().StopKeepingCells(&m_kept);
}

bool CVemRenderBuffer::CreateBuffer(int width, int height, int low, int high) {
    return CreateMipmapped(width, height, low, high, /*withDepth=*/true, gfx::kTransparent);
}

bool CVemRenderBuffer::CreateBufferForPriority(int width, int height, int priority) {
    return CreateBuffer(width, height, priority, priority + 1);
}

void CVemRenderBuffer::Release() {
    // Recording stops before the records are reset. The base class comes last, and with it the
    // texture and any open capture.
    qz2d::GetRenderContext().StopRecordingInk(&m_ink);
    qz2d::GetRenderContext().StopKeepingCells(&m_kept);
    m_ink = {};
    m_kept.Reset();
    m_inked.clear();
    m_toClear.clear();
    m_mipsNeeded.clear();
    m_layers = {};
    m_sprites = {};
    m_cursor = {};
    m_used.clear();
    CPriorityRangeRenderTarget::Release();
}

void CVemRenderBuffer::SetUnseen(bool unseen) {
    // Kept as a flag too, since there may be no texture yet; `BeginCapture` marks the one it
    // finds.
    m_unseen = unseen;
    if (GetTexture())
        GetTexture()->MarkUnseen(unseen);
}

bool CVemRenderBuffer::BeginCapture() {
    if (m_unseen) {
        // The device throws away what is drawn into the texture, and the layers of its priorities are then left out
        // whole: nothing is cleared, recorded or kept.
        m_keeps = false;
        m_toClear.clear();
        if (GetTexture())
            GetTexture()->MarkUnseen(true);
        return CPriorityRangeRenderTarget::BeginCapture();
    }
    // When this succeeds, `AreasToClear` answers from `m_kept` and `m_toClear` is not used. Either
    // way the choice is made before the base method, which asks for those areas.
    m_keeps = m_kept.Begin(GetTexture(), [this](const gfx::Rect& area) { ClearBetweenDraws(area); });
    if (!m_keeps) {
        // If ink may have fallen anywhere, the recorded boxes do not suffice and all cells taken
        // are cleared. `m_ink` still describes the last capture here; it is restarted only further
        // down.
        const std::vector<gfx::Rect>& drawn = m_ink.anywhere ? m_used : m_inked;
        m_toClear.assign(drawn.begin(), drawn.end());
        for (gfx::Rect& area : m_toClear)
            area = AlignToMips(area);
    }
    if (!CPriorityRangeRenderTarget::BeginCapture()) {
        // The base method refuses without a texture or device, for instance, so what `m_kept`
        // began is called off.
        m_kept.Cancel();
        return false;
    }
    // The atlas keeps the largest coverage that was drawn into it.
    gfx::BlendState& blend = qz2d::GetRenderContext().GetDevice().State().blend;
    blend.separateAlpha = true;
    // Alpha takes the larger of source and target: 0.5 drawn over 0.8 leaves 0.8. Colour keeps its
    // own blending, which is why alpha has to be separate.
    blend.alpha = {gfx::BlendOp::Max, gfx::Blend::One, gfx::Blend::One};
    m_ink.Restart();
    qz2d::GetRenderContext().RecordInk(&m_ink);
    qz2d::GetRenderContext().KeepCells(&m_kept);
    return true;
}

bool CVemRenderBuffer::EndCapture() {
    if (m_unseen) {
        m_levelsToMake.clear();
        const bool ended = CPriorityRangeRenderTarget::EndCapture();
        if (ended)
            m_mipsNeeded.clear();
        return ended;
    }
    qz2d::GetRenderContext().StopRecordingInk(&m_ink);
    qz2d::GetRenderContext().StopKeepingCells(&m_kept);
    m_kept.End();
    // The lower levels are rebuilt within the base method, so the list is made before it. With
    // mips on demand only the areas asked for through `NeedLowerLevels` count, otherwise all cells
    // taken.
    if (IsCapturing()) {
        m_kept.LevelsToMake(
            m_mipsOnDemand ? m_mipsNeeded : m_used, [this](const gfx::Rect& area) { return AlignToMips(area); },
            m_levelsToMake);
    }
    // What this capture drew is what the next one has to clear.
    m_inked.clear();
    for (const gfx::Rect& box : m_ink.boxes)
        AddCovered(m_inked, box, /*wasteLittle=*/true);
    const bool ended = CPriorityRangeRenderTarget::EndCapture();
    // Requests are dropped only once a capture has really ended; otherwise they wait for the next.
    if (ended)
        m_mipsNeeded.clear();
    return ended;
}

std::span<const gfx::Rect> CVemRenderBuffer::AreasToClear() const {
    if (m_keeps)
        return m_kept.AreasToClear();
    return m_toClear;
}

void CVemRenderBuffer::NeedLowerLevels(const gfx::Rect& area) {
    // Cut to the buffer: on one 512 wide, 500 to 520 becomes 500 to 512. An area wholly outside
    // asks for nothing.
    const gfx::Rect inside = gfx::Intersection(area, {0, 0, GetWidth(), GetHeight()});
    if (!inside.IsEmpty())
        AddCovered(m_mipsNeeded, inside);
}

qz2d::Item CVemRenderBuffer::CreateLayer(int package, std::string_view symbol, int tag, float scaleX, float scaleY,
                                         float phase, int offsetX, int offsetY, int marginX, int marginY) {
    LayerPtr layer(GetTexture() ? GraphicUtility::CreateLayerById(package, symbol, GetLowPriority()) : nullptr);
    if (!layer)
        return nullptr;
    layer->SetScale(scaleX, scaleY);
    const Size size = ScaledSize(*layer, scaleX, scaleY);
    // Relative to the centre of the content, with the offset as room on the left and top and the
    // margin on the right and bottom. A size of 100x40, offset 10, 5 and margin 4, 4 give left
    // -60, top -25, width 114 and height 49.
    const Area localRect{static_cast<float>(-size.width) * 0.5f - static_cast<float>(offsetX),
                         static_cast<float>(-size.height) * 0.5f - static_cast<float>(offsetY),
                         static_cast<float>(offsetX + size.width + marginX),
                         static_cast<float>(offsetY + size.height + marginY)};
    const auto item = std::make_shared<CBufferedLayer>(
        CBufferedLayer{.owner = this, .layer = std::move(layer), .phase = phase, .localRect = localRect, .tag = tag});
    // Added only once it has a cell. If the atlas is full the item is dropped and the caller gets
    // null.
    return Place(*item, symbol, {scaleX, scaleY}, {offsetX, offsetY}) ? m_layers.Add(package, symbol, item) : nullptr;
}

qz2d::Item CVemRenderBuffer::CreateSprite(int package, std::string_view picture, int tag, float scaleX, float scaleY) {
    LayerPtr sprite(GetTexture() ? QZ2D::CreateSprite(picture, GetLowPriority()) : nullptr);
    if (!sprite)
        return nullptr;
    sprite->SetLayerScale(scaleX, scaleY);
    const Size size = ScaledSize(*sprite, scaleX, scaleY);
    // Halved as whole numbers, unlike a layer's: a width of 101 gives -50, not -50.5.
    const Area localRect{static_cast<float>(-(size.width / 2)), static_cast<float>(-(size.height / 2)),
                         static_cast<float>(size.width), static_cast<float>(size.height)};
    const auto item = std::make_shared<CBufferedLayer>(
        CBufferedLayer{.owner = this, .sprite = std::move(sprite), .localRect = localRect, .tag = tag});
    return Place(*item, picture, {scaleX, scaleY}, {}) ? m_sprites.Add(package, picture, item) : nullptr;
}

qz2d::Item CVemRenderBuffer::GetOrCreateLayer(int package, std::string_view symbol, int tag, float scale, float phase,
                                              int offsetX, int offsetY) {
    // An item that exists is returned as it is; the tag, scale, phase and offsets passed here then
    // have no effect.
    const qz2d::Item found = FindLayer(package, symbol);
    return found ? found : CreateLayer(package, symbol, tag, scale, scale, phase, offsetX, offsetY);
}

qz2d::Item CVemRenderBuffer::GetOrCreateSprite(int package, std::string_view picture, int tag, float scale) {
    const qz2d::Item found = FindSprite(package, picture);
    return found ? found : CreateSprite(package, picture, tag, scale, scale);
}

std::optional<Rect> CVemRenderBuffer::TakeCell(int width, int height) {
    // Cells fill a column downwards, then a new column starts beside the widest cell of the last.
    // In a 256x256 buffer a 100x150 cell goes to 0, 0; a 60x150 one no longer fits below it and
    // goes to 100, 0. The room left under a finished column is not used again. On failure the
    // cursor stays put, so a smaller cell may still fit.
    if (m_cursor.x + width > GetWidth() || m_cursor.y + height > GetHeight()) {
        const int nextColumn = m_cursor.x + m_cursor.columnWidth;
        if (height > GetHeight() || nextColumn + width > GetWidth())
            return std::nullopt;
        m_cursor = {.x = nextColumn};
    }
    const Rect cell{m_cursor.x, m_cursor.y, width, height};
    m_cursor.y += height;
    m_cursor.columnWidth = std::max(m_cursor.columnWidth, width);
    NoteUsed(cell);
    return cell;
}

void CVemRenderBuffer::NoteUsed(const Rect& cell) {
    const gfx::Rect added{cell.x, cell.y, cell.x + cell.width, cell.y + cell.height};
    // A new cell holds whatever the texture held there, which the next capture clears.
    AddCovered(m_inked, added, /*wasteLittle=*/true);
    m_kept.AddCell(added);
    if (!m_used.empty()) {
        // Only the latest area is tried, as cells follow each other down a column. Two stacked
        // cells of equal width join without waste.
        if (gfx::UnionWaste(m_used.back(), added) <= kLargestWaste) {
            m_used.back() = gfx::Union(m_used.back(), added);
            return;
        }
    }
    m_used.push_back(added);
}

bool CVemRenderBuffer::Place(CBufferedLayer& item, std::string_view name, PointF scale, Point offset) {
    CLayerBase& content = item.layer ? *item.layer : *item.sprite;
    // One texel more than the local rectangle, so that the texture coordinates below can run from
    // the centre of the first texel to the centre of the last. For a cell at 0 that is 65 wide in
    // an atlas of 256, they go from 0.5 / 256 to 64.5 / 256, and filtering at level 0 does not
    // reach into the neighbouring cells.
    const int width = static_cast<int>(item.localRect.width) + 1;
    const int height = static_cast<int>(item.localRect.height) + 1;
    const std::optional<Rect> cell = TakeCell(width, height);
    if (!cell) {
        zel_log_warning(kAtlasLogCategory, "No room for %s (%dx%d) in the atlas (%dx%d).", std::string(name).c_str(),
                        width, height, GetWidth(), GetHeight());
        return false;
    }
    zel_log_misc(kAtlasLogCategory, "CreateLayer %s %d,%d (%dx%d) scale %4.2fx%4.2f -> (%dx%d) ",
                 std::string(name).c_str(), cell->x, cell->y, content.GetWidth(), content.GetHeight(), scale.x, scale.y,
                 width, height);

    // The offset moves the content into the cell by the room that `localRect` left for it, and the
    // clip below keeps it from drawing over other cells.
    content.SetPosition(cell->x + offset.x, cell->y + offset.y);
    if (scale.x <= kLargestSmoothedScale || scale.y <= kLargestSmoothedScale)
        content.SetEffectFilter(kSmoothFilter);
    content.SetDefaultTransform(false);
    content.EnableClipRect(true);
    content.SetClipRect(*cell);

    const auto atlasWidth = static_cast<float>(GetWidth());
    const auto atlasHeight = static_cast<float>(GetHeight());
    item.uvRect = {(static_cast<float>(cell->x) + 0.5f) / atlasWidth,
                   (static_cast<float>(cell->y) + 0.5f) / atlasHeight, static_cast<float>(width - 1) / atlasWidth,
                   static_cast<float>(height - 1) / atlasHeight};
    return true;
}

void CVemRenderBuffer::SetLayerPhase(float runs) {
    // Sprites are kept in a list of their own and have no frames set here.
    for (const qz2d::Item& item : m_layers.inOrder) {
        const auto frames = static_cast<int>(item->layer->RootClip().GetFrameCount());
        if (frames > 0) {
            // `runs` counts whole passes through the clip, and the item's phase shifts it: 40
            // frames at 1.25 runs with phase 0.5 give 70, which wraps to frame 30. A clip without
            // frames is skipped, as there is nothing to wrap into.
            const auto frame = static_cast<int>(static_cast<float>(frames) * (runs + item->phase));
            item->layer->SetFrame(WrapIndex(frame, frames), true, true);
        }
    }
}
