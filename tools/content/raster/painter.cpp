/*
 * Paints symbols and bitmaps onto a canvas in software, one pixel at a time. Painter walks a list
 * of placements in order, later ones over earlier, and folds each pose into a Brush that carries
 * transform, tint, blend and stencil down to nested symbols. Pictures end in Stamp, which maps
 * every covered canvas pixel back into the bitmap, samples it, tints it and blends it. Colours
 * stay premultiplied throughout, as they are in Bitmap.
 */
#include "tools/content/raster/painter.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <stdexcept>

#include "tools/content/frame/text.h"

namespace content {
namespace {

using format::Channel;
using Rgba = std::array<float, 4>;
constexpr int kAlpha = 3;
// Bit offsets of red, green, blue and alpha in an ARGB pixel, so that alpha comes last and loops
// up to kAlpha touch colour alone.
constexpr std::array kShifts{16, 8, 0, 24};

Rgba Unpack(std::uint32_t pixel) {
    Rgba color;
    for (int i = 0; i < 4; ++i)
        color[i] = static_cast<float>(pixel >> kShifts[i] & 255) * (1.0f / 255);
    return color;
}

// Blending may leave channels below 0 or above 1, so they are clamped here. Adding 0.5 rounds to
// the nearest step: 0.5 becomes 128.
std::uint32_t Pack(const Rgba& color) {
    std::uint32_t pixel = 0;
    for (int i = 0; i < 4; ++i)
        pixel |= static_cast<std::uint32_t>(std::clamp(color[i], 0.0f, 1.0f) * 255 + 0.5f) << kShifts[i];
    return pixel;
}

// Bilinear, with pixel centres at half coordinates: x = 2.25 becomes 1.75, which mixes a quarter
// of column 1 with three quarters of column 2. Points beyond the outermost centres take the edge
// pixel. The bitmap needs at least one pixel each way, or the clamp limits would cross.
Rgba Sample(const Bitmap& bitmap, Point at) {
    const float x = std::clamp(at.x - 0.5f, 0.0f, bitmap.width - 1.0f);
    const float y = std::clamp(at.y - 0.5f, 0.0f, bitmap.height - 1.0f);
    const int left = static_cast<int>(x), right = std::min(left + 1, bitmap.width - 1);
    const int top = static_cast<int>(y), bottom = std::min(top + 1, bitmap.height - 1);
    const float across = x - left, down = y - top;
    if (across == 0 && down == 0)
        return Unpack(bitmap.At(left, top));
    const auto mix = [](Rgba from, const Rgba& to, float share) {
        for (int i = 0; i < 4; ++i)
            from[i] += (to[i] - from[i]) * share;
        return from;
    };
    return mix(mix(Unpack(bitmap.At(left, top)), Unpack(bitmap.At(right, top)), across),
               mix(Unpack(bitmap.At(left, bottom)), Unpack(bitmap.At(right, bottom)), across), down);
}

/// Both colours are premultiplied.
Rgba Blend(const Rgba& source, Rgba target, format::Blend blend) {
    // The share of the target that still shows through the source.
    const float uncovered = 1 - source[kAlpha];
    for (int i = 0; i < kAlpha; ++i) {
        switch (blend) {
            case format::Blend::Add: target[i] += source[i]; break;
            case format::Blend::Subtract: target[i] -= source[i]; break;
            // Adding the uncovered share leaves the target alone where the source is clear: the
            // factor is then 0 + 1. Black at half alpha gives 0 + 0.5 and halves it.
            case format::Blend::Multiply: target[i] *= source[i] + uncovered; break;
            case format::Blend::Lighten: target[i] = std::max(target[i], source[i]); break;
            default: target[i] = source[i] + target[i] * uncovered; break;
        }
    }
    target[kAlpha] = source[kAlpha] + target[kAlpha] * uncovered;
    return target;
}

/// What a placement inherits from those around it.
struct Brush {
    Affine transform;
    Rgba multiply{1, 1, 1, 1};
    Rgba add{};
    format::Blend blend = format::Blend::Normal;
    std::shared_ptr<const std::vector<bool>> stencil;  ///< Per canvas pixel; null lets all through.

    // Combines two tints into one. The outer tint acts on the inner result, so the inner addition
    // is scaled by the outer factor: an outer 0.5 and +0.1 around an inner 0.8 and +0.2 give 0.4
    // and +0.2.
    Brush Inside(const format::Pose& pose, format::Blend ownBlend) const {
        Brush inner = *this;
        inner.transform = transform * Affine::Of(pose);
        for (int i = 0; i < 4; ++i) {
            inner.multiply[i] *= pose.values[static_cast<int>(Channel::Red) + i];
            inner.add[i] += pose.values[static_cast<int>(Channel::AddRed) + i] * multiply[i];
        }
        // Normal means "as the parent", so content inside an Add placement is added too.
        if (ownBlend != format::Blend::Normal)
            inner.blend = ownBlend;
        return inner;
    }
};

/// Calls `visit(pixel index, point of the box)` for each canvas pixel whose centre the box covers.
template <typename Visit>
void ForEachCoveredPixel(const Bitmap& canvas, const Affine& transform, Size box, Visit visit) {
    // A box squashed to a line or a point covers nothing, and its transform has no inverse.
    if (transform.Determinant() == 0)
        return;
    const Point corners[] = {transform({0, 0}), transform({box.width, 0}), transform({0, box.height}),
                             transform({box.width, box.height})};
    const auto [left, right] = std::ranges::minmax(corners, {}, &Point::x);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &Point::y);
    // Clamping before the cast keeps boxes far outside the canvas from overflowing an int.
    const auto limit = [](float value, int size) { return static_cast<int>(std::clamp<float>(value, 0, size)); };
    const Affine inverse = transform.Inverse();
    // A centre that lies on the edge between two slices must go to exactly one of them.
    constexpr float kNudge = 1.0f / 256;
    // The extra 1 makes up for truncation: a box that ends at 10.7 gives 11, so row 10, whose
    // centre is 10.5, is still tested.
    for (int y = limit(top.y, canvas.height); y < limit(bottom.y + 1, canvas.height); ++y) {
        for (int x = limit(left.x, canvas.width); x < limit(right.x + 1, canvas.width); ++x) {
            const Point p = inverse({x + 0.5f, y + 0.5f});
            // Both ends shift by the same amount, so adjoining boxes neither overlap nor gap. In a
            // box 10 wide, p.x = 10 is refused, while the next box sees it as 0 and takes it, even
            // if rounding makes it -0.001.
            if (p.x >= -kNudge && p.y >= -kNudge && p.x < box.width - kNudge && p.y < box.height - kNudge)
                visit(static_cast<std::size_t>(y) * canvas.width + x, p);
        }
    }
}

void Stamp(const Bitmap& bitmap, const Rect& area, const Brush& brush, Bitmap& canvas) {
    const Affine transform = brush.transform * Affine{.tx = area.x, .ty = area.y};
    // Bitmap pixels per unit of area. One column stretched over 200 units has a step of 0.005, so
    // every sample falls within that column.
    const float xStep = bitmap.width / area.width, yStep = bitmap.height / area.height;
    ForEachCoveredPixel(canvas, transform, {area.width, area.height}, [&](std::size_t index, Point p) {
        if (brush.stencil && !(*brush.stencil)[index])
            return;
        Rgba color = Sample(bitmap, {p.x * xStep, p.y * yStep});
        if (color[kAlpha] == 0)
            return;
        for (int i = 0; i < kAlpha; ++i) {
            // The addition is weighted by alpha because the colour is premultiplied, and the sum
            // may not exceed alpha. With alpha 0.5, colour 0.4 and +0.3, 0.55 is cut to 0.5 before
            // the opacity applies.
            const float tinted = color[i] * brush.multiply[i] + brush.add[i] * color[kAlpha];
            color[i] = std::min(tinted, color[kAlpha]) * brush.multiply[kAlpha];
        }
        color[kAlpha] *= brush.multiply[kAlpha];
        canvas.pixels[index] = Pack(Blend(color, Unpack(canvas.pixels[index]), brush.blend));
    });
}

/// Layouts are compiled to linear and held keys only.
format::Pose PoseAt(const format::Placement& placement, int frame) {
    format::Pose pose = placement.pose;
    for (const format::Curve& curve : placement.curves) {
        // Keys must be sorted by frame, and a curve must have at least one. Before the first key
        // its value holds, and after the last key that one's does.
        const auto next = std::ranges::upper_bound(curve.keys, frame, {}, &format::Key::frame);
        const format::Key& last = next == curve.keys.begin() ? *next : next[-1];
        pose[curve.channel] = last.value;
        // The ease of the coming key rules the stretch before it. Keys of 0 at frame 10 and 1 at
        // frame 20 give 0.5 at frame 15, or 0 if the second is a Hold.
        if (next != curve.keys.end() && next->frame > last.frame && next->ease != format::Ease::Hold)
            pose[curve.channel] += (next->value - last.value) * (frame - last.frame) / (next->frame - last.frame);
    }
    return pose;
}

// A jump takes a step of its own, and any action other than Loop keeps the timeline where it is.
// With a Loop at frame 4 back to 2, six steps go 1, 2, 3, 4, 2, 3.
int FrameAfterPlaying(const format::Symbol& symbol, int frames) {
    int frame = 0;
    for (; frames > 0; --frames) {
        const auto action = std::ranges::find(symbol.actions, frame, &format::Action::frame);
        if (action == symbol.actions.end())
            frame = (frame + 1) % symbol.frameCount;
        else if (action->kind == format::ActionKind::Loop)
            frame = action->target;
    }
    return frame;
}

Rect FitPicture(const Bitmap& bitmap, const format::Placement& placement) {
    if (placement.fit == format::Fit::Stretch)
        return {0, 0, placement.width, placement.height};
    Rect area{0, 0, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    if (placement.fit == format::Fit::Natural)
        return area;
    // The cap of 1 means a picture is shrunk to fit but never enlarged: 200 by 100 in a box of 100
    // by 100 becomes 100 by 50, with y = 25.
    const float scale = std::min({1.0f, placement.width / area.width, placement.height / area.height});
    area.width *= scale;
    area.height *= scale;
    const float share = placement.fit == format::Fit::Left ? 0 : placement.fit == format::Fit::Right ? 1 : 0.5f;
    area.x = (placement.width - area.width) * share;
    area.y = (placement.height - area.height) / 2;
    return area;
}

// Corners are x, y pairs in either winding. The point is inside unless it lies left of one edge
// and right of another, so points on an edge count as inside, and so does everything when there
// are no corners.
bool InsideConvex(const std::vector<float>& corners, Point p) {
    bool leftOfOne = false, rightOfOne = false;
    for (std::size_t i = 0; i < corners.size(); i += 2) {
        const std::size_t next = (i + 2) % corners.size();
        const float side = (corners[next] - corners[i]) * (p.y - corners[i + 1]) -
                           (corners[next + 1] - corners[i + 1]) * (p.x - corners[i]);
        leftOfOne |= side < 0;
        rightOfOne |= side > 0;
    }
    return !(leftOfOne && rightOfOne);
}

// Keeps references only, so the draft, the options and the canvas must outlive it.
class Painter {
public:
    Painter(const Draft& draft, const PaintOptions& options, Bitmap& canvas)
        : m_draft(draft), m_options(options), m_canvas(canvas) {}

    void Paint(std::span<const format::Placement> placements, int frame, const Brush& outer) {
        for (std::size_t i = 0; i < placements.size(); ++i) {
            const format::Placement& placement = placements[i];
            if (frame < placement.firstFrame || frame > placement.lastFrame)
                continue;
            const Brush brush = outer.Inside(PoseAt(placement, frame), placement.blend);
            if (placement.masks > 0) {
                // A mask draws nothing itself; it clips the siblings that follow it. They are
                // painted with the outer brush, not the mask's, so the mask's pose moves the
                // stencil and not them. Masks among them work through the recursion.
                Paint(placements.subspan(i + 1, placement.masks), frame, Masked(outer, placement, brush.transform));
                // With 2 masked siblings after index 3, this gives 5 and the loop goes on at 6, so
                // they are not painted again unmasked.
                i += placement.masks;
            } else if (brush.multiply[kAlpha] > 0) {
                PaintContent(placement, brush);
            }
        }
    }

private:
    void PaintContent(const format::Placement& placement, const Brush& brush) {
        if (placement.content == format::Content::Image) {
            const Draft::Picture& picture = m_draft.Pictures()[placement.index];
            // Only a window needs pixels cut for it; other pictures are used in place, without a
            // copy.
            const Bitmap cut = picture.IsWindow() ? m_draft.PixelsOf(placement.index) : Bitmap();
            const Bitmap& bitmap = picture.IsWindow() ? cut : picture.bitmap;
            Stamp(bitmap, FitPicture(bitmap, placement), brush, m_canvas);
        } else if (placement.content == format::Content::Symbol) {
            const format::Symbol& symbol = m_draft.Symbols()[placement.index];
            const auto moment = m_options.clipMoments.find(placement.name);
            Paint(symbol.placements,
                  moment != m_options.clipMoments.end() ? FindFrame(symbol, moment->second)
                                                        : FrameAfterPlaying(symbol, m_options.nestedAge),
                  brush);
        }
        // Comes after the content, so that the outline lies on top of it.
        if (m_options.outlineNamedClips && !placement.name.empty())
            Outline({placement.width, placement.height}, brush.transform);
    }

    void Outline(Size box, const Affine& transform) {
        constexpr std::uint32_t kMagenta = 0xFFFF40FF;
        // About 1.5 canvas pixels, in units of the box: at double scale the determinant is 4 and
        // the width 0.75.
        const float width = 1.5f / std::sqrt(std::abs(transform.Determinant()));
        ForEachCoveredPixel(m_canvas, transform, box, [&](std::size_t index, Point p) {
            if (std::min({p.x, p.y, box.width - p.x, box.height - p.y}) < width)
                m_canvas.pixels[index] = kMagenta;
        });
    }

    Brush Masked(Brush outer, const format::Placement& mask, const Affine& transform) const {
        // Starts with the value for pixels outside the mask, since only those within its box are
        // visited below.
        std::vector<bool> stencil(m_canvas.pixels.size(), mask.maskInverted);
        ForEachCoveredPixel(m_canvas, transform, {mask.width, mask.height}, [&](std::size_t index, Point p) {
            if (InsideConvex(mask.outline, p))
                stencil[index] = !mask.maskInverted;
        });
        // A nested mask can only narrow what the outer one lets through.
        for (std::size_t i = 0; outer.stencil && i < stencil.size(); ++i)
            stencil[i] = stencil[i] && (*outer.stencil)[i];
        // A new stencil is made because the outer one is shared with brushes still in use.
        outer.stencil = std::make_shared<std::vector<bool>>(std::move(stencil));
        return outer;
    }

    const Draft& m_draft;
    const PaintOptions& m_options;
    Bitmap& m_canvas;
};

}  // namespace

int FindFrame(const format::Symbol& symbol, const std::string& moment) {
    double frame = 0;
    for (const std::string& term : Split(moment, '+')) {
        const auto label = std::ranges::find(symbol.labels, term, &format::Label::name);
        // Labels win over numbers. A term that is neither adds the frame count, which alone puts
        // the sum past the last frame and so leads to the error below. With "intro" at 12,
        // "intro+3" is 15.
        frame += label != symbol.labels.end() ? label->frame : ToNumber(term).value_or(symbol.frameCount);
    }
    if (frame < 0 || frame >= symbol.frameCount) {
        std::string labels;
        for (const format::Label& label : symbol.labels)
            labels += " " + label.name;
        throw std::runtime_error("there is no frame " + moment + "; the labels are:" + labels);
    }
    return static_cast<int>(frame);
}

void PaintSymbol(const Draft& draft, int symbol, const Affine& transform, const PaintOptions& options, Bitmap& canvas) {
    // The frame is used as given, without wrapping; the other fields of the brush keep their
    // neutral defaults.
    Painter(draft, options, canvas).Paint(draft.Symbols()[symbol].placements, options.frame, {.transform = transform});
}

void PaintBitmap(const Bitmap& bitmap, const Affine& transform, Bitmap& canvas) {
    // The area has the bitmap's own size, so the transform works in bitmap pixels.
    const Rect area{0, 0, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    Stamp(bitmap, area, {.transform = transform}, canvas);
}

}  // namespace content
