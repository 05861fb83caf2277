/*
 * Prints the clips directly under a layer's root for a developer and steps the filter that thins
 * the list. DrawClipList fetches the names afresh on each call, drops the indexes that the filter
 * excludes, and hands the rest to DrawEntry, which looks each clip up by name and prints its row,
 * its place or both. The filter holds no clip count of its own, so callers of its step methods
 * must pass the count that the list is drawn from.
 */
#include "scene/developer/viewer/clip_list.h"

#include <algorithm>
#include <cmath>

#include "host/vem/vem.h"
#include "platform/text/format.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/layers/layer.h"
#include "scene/developer/page_controls.h"

namespace scene {

namespace {

using namespace developer;

/// The bytes that the player's list of clip names may fill, each name with its terminating zero.
constexpr std::size_t kNameBufferBytes = 6114;
/// From this many clips on, the list skips names like the one before it.
constexpr int kLongList = 80;
constexpr int kListX = 1070;
constexpr int kShortListBottom = 1926;
constexpr int kLongListBottom = 1904;
constexpr int kRowHeight = 16;
constexpr int kMostLevels = 30;
constexpr std::uint32_t kFramesPerColour = 2;
constexpr QZ2D::ColorF kShadow{0.25f, 0.25f, 0.25f, 1};
constexpr QZ2D::ColorF kPlaceColours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
constexpr float kLeastAlpha = 0.1f;
constexpr std::uint32_t kAtRightEdge = TextAlign::kRight | TextAlign::kBottom;

/// The least K with 2^K at least the count, and 1 for up to two.
int DeepestLevel(int count) {
    // Five clips give 3, since 4 is less than 5 and 8 is not. The bound of 30 keeps the shift
    // within a 32-bit int.
    int level = 1;
    while (level < kMostLevels && (1 << level) < count)
        ++level;
    return level;
}

void Print(int x, int y, const QZ2D::ColorF& color, std::uint32_t align, const std::string& text) {
    FontManager::PrintEx(x, y, color, FontManager::kDefaultFont, align, "%s", text.c_str());
}

/// Yellow with a one-pixel shadow, as clear as the clip is.
void PrintShadowed(int x, int y, float alpha, std::uint32_t align, const std::string& text) {
    Print(x + 1, y + 1, {kShadow.r, kShadow.g, kShadow.b, alpha}, align, text);
    Print(x, y, {kYellow.r, kYellow.g, kYellow.b, alpha}, align, text);
}

void DrawEntry(const QZ2D::CLayerBase& layer, ClipDisplay display, int index, const std::string& name, char marker,
               int y, const QZ2D::ColorF& placeColour) {
    const QZ2D::CMovieClip& root = layer.RootClip();
    // An empty name is never looked up; it ends in the red line, like a name that the root does
    // not have.
    const QZ2D::CMovieClip* clip = !name.empty() && root.HasChild(name) ? root.GetChild(name) : nullptr;
    if (!clip) {
        Print(kListX, y, kRed, kAtRightEdge, FormatString("%x)%s can't find!!", index, name.c_str()));
        return;
    }
    // Alpha 0 to 1 becomes 0.1 to 1, so that the row of a fully clear clip still shows; 0.5 gives
    // 0.55.
    const float alpha = kLeastAlpha + (1 - kLeastAlpha) * clip->GetColor().a;
    const QZ2D::PointF place = clip->GetScreenPositionF();
    const int x = static_cast<int>(std::lround(place.x));
    const int placeY = static_cast<int>(std::lround(place.y));
    const std::string number = FormatString("%x)", index);
    switch (display) {
        case ClipDisplay::Off: return;
        case ClipDisplay::On:
            PrintShadowed(kListX, y, alpha, kAtRightEdge, FormatString("%c%x)%s", marker, index, name.c_str()));
            Print(x, placeY, placeColour, TextAlign::kLeft, number);
            return;
        case ClipDisplay::Detail: {
            const QZ2D::Size size = clip->GetSize();
            const QZ2D::PointF pivot = clip->GetPivotF();
            const QZ2D::PointF scale = clip->GetScreenScale();
            PrintShadowed(kListX, y, alpha, kAtRightEdge,
                          FormatString("%c%x)%s [p:%d,%d s:%dx%d a:%d,%d s:%.2f,%.2f]", marker, index, name.c_str(), x,
                                       placeY, size.width, size.height, static_cast<int>(pivot.x),
                                       static_cast<int>(pivot.y), scale.x, scale.y));
            Print(x, placeY, placeColour, TextAlign::kLeft, number);
            return;
        }
        case ClipDisplay::Position: Print(x, placeY, placeColour, TextAlign::kLeft, name); return;
    }
}

}  // namespace

void ClipListFilter::StepLevel(int count, bool back) {
    level = WrapIndex(level + (back ? -1 : 1), DeepestLevel(count) + 1);
    // The old phase may not exist at the new level: phase 5 kept at level 1 would list nothing, as
    // no index modulo 2 is 5.
    phase = 0;
}

void ClipListFilter::StepPhase(int count, bool back) {
    if (count <= 0)
        return;
    // At level 0 the modulus is 1, so the phase stays 0 and the jump below does the work. With 5
    // clips at level 3 the phases run from 0 to 4, because 5 to 7 would match no index.
    phase = WrapIndex(phase + (back ? -1 : 1), std::min(1 << level, count));
    if (level == 0 && count > 1) {
        level = DeepestLevel(count);
        phase = 0;
    }
}

bool ClipListFilter::Lists(int index) const {
    return level == 0 || index % (1 << level) == phase;
}

const char* ClipDisplayLine(ClipDisplay display) {
    constexpr const char* kLines[kClipDisplayCount] = {"<<OFF> ON DETAIL POS", "OFF <<ON> DETAIL POS",
                                                       "OFF ON <<DETAIL> POS", "OFF ON DETAIL <<POS>"};
    return kLines[static_cast<int>(display)];
}

bool AreNamesClose(std::string_view a, std::string_view b) {
    const std::size_t shorter = std::min(a.size(), b.size());
    // Characters are compared place by place, without realigning: "btn_1" and "btn_2" score 1 and
    // are close, while "abc" and "bc" score 1 for the length and 2 for the characters, and are
    // not.
    std::size_t differences = std::max(a.size(), b.size()) - shorter;
    for (std::size_t i = 0; i < shorter; ++i)
        differences += a[i] != b[i] ? 1 : 0;
    return differences < 2;
}

std::vector<std::string> RootClipNames(const QZ2D::CLayerBase& layer) {
    const vem::ClipId root = layer.RootClip().Id();
    const int count = vem_clip_enumerate_children(root, {});
    if (count <= 0)
        return {};
    std::vector<vem::ChildRecord> children(static_cast<std::size_t>(count));
    vem_clip_enumerate_children(root, children);
    std::vector<std::string> names;
    std::size_t bytes = 0;
    for (const vem::ChildRecord& child : children) {
        // Stops at the first name that does not fit, even if a later one would, so that an index
        // here is also the index among the root's children.
        bytes += child.name.size() + 1;
        if (bytes > kNameBufferBytes)
            break;
        names.emplace_back(child.name);
    }
    return names;
}

void DrawClipList(const QZ2D::CLayerBase& layer, ClipDisplay display, const ClipListFilter& filter,
                  std::uint32_t drawnFrames) {
    if (display == ClipDisplay::Off)
        return;
    const std::vector<std::string> names = RootClipNames(layer);
    const int count = static_cast<int>(names.size());
    // Integer division holds a colour for two drawn frames: 0 and 1 are red, 2 and 3 green, 4 and
    // 5 blue, then red again.
    const QZ2D::ColorF& placeColour = kPlaceColours[drawnFrames / kFramesPerColour % std::size(kPlaceColours)];
    if (count < kLongList) {
        // A row follows from the index, so filtered clips leave gaps and the others keep their
        // height; the last clip is at 1926 - 16 = 1910.
        for (int i = 0; i < count; ++i) {
            if (filter.Lists(i))
                DrawEntry(layer, display, i, names[i], ' ', kShortListBottom - kRowHeight * (count - i), placeColour);
        }
        return;
    }
    // A long list leaves out the names like the one before, and marks those like the one after.
    int y = kLongListBottom;
    for (int i = count - 1; i >= 0; --i) {
        // Of a run such as a1, a2, a3 only a1 is drawn, with the star. The height moves only after
        // a drawn row, so this list has no gaps.
        if (!filter.Lists(i) || (i > 0 && AreNamesClose(names[i], names[i - 1])))
            continue;
        const bool likeNext = i + 1 < count && AreNamesClose(names[i], names[i + 1]);
        DrawEntry(layer, display, i, names[i], likeNext ? '*' : ' ', y, placeColour);
        y -= kRowHeight;
    }
}

}  // namespace scene
