#include <algorithm>
#include <cmath>

#include "host/vem/player.h"

using namespace vem;

namespace {

/// Whether a placement among its parent's children is drawn within a mask. A mask that is itself masked counts too.
bool IsMasked(const Clip& clip) {
    if (!clip.parent)
        return false;
    int maskedAfter = 0;
    for (const Clip::Child& child : clip.parent->children) {
        if (child.clip == &clip)
            return maskedAfter > 0;
        const int masks = child.clip->present ? child.clip->placement->masks : 0;
        maskedAfter = std::max(maskedAfter - 1, masks);
    }
    return false;
}

/// Whether the painter draws the clip's content as it is, opaque where its picture is, straight onto the target.
bool DrawsUnchanged(const Clip& clip) {
    for (const Clip* own = &clip; own; own = own->parent) {
        if (!own->present || !own->set.visible || own->CurrentBlend() != format::Blend::Normal ||
            own->placement->filter >= 0 || own->placement->masks > 0 || own->set.clipRect || IsMasked(*own))
            return false;
        // Below a picture of the game's only named clips are drawn.
        if (own->parent && own->parent->set.bitmap && own->Name().empty())
            return false;
    }
    const Layer& layer = *clip.layer;
    const Tint tint = clip.ScreenTint();
    return layer.flags & kLayerVisible && !(layer.flags & kLayerClipRect && layer.clipRect) && tint.multiply.a >= 1 &&
           tint.add.a >= 0;
}

/// Whether the clip's own picture, opaque to its edges, lies texel for pixel over all of `rect`: unturned, unscaled
/// and on whole pixels, so that every pixel samples one of its texels whatever the filter.
bool PictureHides(const Clip& clip, const Rect& rect) {
    if (clip.set.bitmap || clip.symbol || clip.placement->content != format::Content::Image ||
        !clip.library->IsWhollyOpaque(clip.placement->index) || !DrawsUnchanged(clip))
        return false;
    const VEM_BITMAP_INFO& picture = clip.library->Bitmap(clip.placement->index);
    if (picture.id <= 0 || picture.width < 1 || picture.height < 1)
        return false;
    const Bounds bounds = clip.PictureBounds(picture);
    const Matrix m = clip.ToScreen();
    const float width = static_cast<float>(picture.width), height = static_cast<float>(picture.height);
    const float left = m.tx + m.a * bounds.left, top = m.ty + m.d * bounds.top;
    const bool exact = m.b == 0 && m.c == 0 && m.a * bounds.Width() == width && m.d * bounds.Height() == height &&
                       left == std::round(left) && top == std::round(top);
    return exact && left <= static_cast<float>(rect.x) && top <= static_cast<float>(rect.y) &&
           left + width >= static_cast<float>(rect.x + rect.width) &&
           top + height >= static_cast<float>(rect.y + rect.height);
}

bool HidesRect(const Clip& clip, const Rect& rect) {
    if (!clip.present || !clip.set.visible)
        return false;
    return PictureHides(clip, rect) ||
           std::ranges::any_of(clip.children, [&](const Clip::Child& child) { return HidesRect(*child.clip, rect); });
}

}  // namespace

bool vem::HidesScreen(const Layer& layer, const Rect& screen) {
    return layer.flags & kLayerMayHideScreen && layer.root && HidesRect(*layer.root, screen);
}

int vem_clip_get_opaque_cover(ClipId id, std::vector<Corners>* out) {
    return With(id, [&](const Clip& clip) {
        out->clear();
        if (clip.set.bitmap || clip.symbol || clip.placement->content != format::Content::Image ||
            !DrawsUnchanged(clip))
            return;
        const VEM_BITMAP_INFO& picture = clip.library->Bitmap(clip.placement->index);
        if (picture.id <= 0 || picture.width < 1 || picture.height < 1)
            return;
        const Bounds bounds = clip.PictureBounds(picture);
        const float xScale = bounds.Width() / static_cast<float>(picture.width);
        const float yScale = bounds.Height() / static_cast<float>(picture.height);
        const Matrix toScreen = clip.ToScreen();
        const auto at = [&](int x, int y) {
            return vem_matrix_transform_point(
                toScreen, {bounds.left + static_cast<float>(x) * xScale, bounds.top + static_cast<float>(y) * yScale});
        };
        for (const Rect& part : clip.library->OpaqueParts(clip.placement->index)) {
            const int right = part.x + part.width, bottom = part.y + part.height;
            out->push_back({at(part.x, part.y), at(right, part.y), at(right, bottom), at(part.x, bottom)});
        }
    });
}
