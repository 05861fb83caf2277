/*
 * Passes the settings of a drawable on to its vem layer through the handle. Flag settings name the
 * bits they may change along with the new value, so that the layer's other flags stay.
 * DestroyObject gives the layer up.
 */
#include "qz2d/layers/drawable.h"

#include <array>

#include "host/vem/vem.h"

namespace QZ2D {
namespace {

/// The flags of settings 0, 1 and 2.
using FlagGroup = std::array<std::uint32_t, 3>;
constexpr FlagGroup kDrawFlagsA{0, 0x100, 0x1000};
constexpr FlagGroup kDrawFlagsB{0, 0x8000, 0x4000};

void SetFlag(vem::LayerHandle layer, std::uint32_t flag, bool on) {
    vem_layer_set_flags(layer, flag, on ? flag : 0);
}

void SelectFlags(vem::LayerHandle layer, const FlagGroup& group, int setting) {
    // Both bits of the group are in the mask, so the settings exclude one another: setting 1 of
    // group A sets 0x100 and clears 0x1000, and 0 clears both. A setting out of range changes
    // nothing.
    if (setting >= 0 && setting < std::ssize(group))
        vem_layer_set_flags(layer, group[1] | group[2], group[setting]);
}

}  // namespace

void CDrawable::SetVisible(bool visible) {
    SetFlag(Handle(), vem::kLayerVisible, visible);
}

void CDrawable::SetPlayerPriority(Priority priority) {
    vem_layer_set_draw_order(Handle(), ToDrawOrder(priority));
}

void CDrawable::SetGroup(unsigned group) {
    vem_layer_set_group(Handle(), group);
}

void CDrawable::SetClipRect(int x, int y, int width, int height) {
    SetClipRect(Rect{x, y, width, height});
}

void CDrawable::SetClipRect(const Rect& rect) {
    vem_layer_set_clip_rect(Handle(), rect);
}

void CDrawable::SetClipRect(const Rect* rect) {
    if (rect)
        SetClipRect(*rect);
    else
        EnableClipRect(false);
}

void CDrawable::EnableClipRect(bool enable) {
    SetFlag(Handle(), vem::kLayerClipRect, enable);
}

void CDrawable::SetDefaultTransform(bool useDefault) {
    // The flag marks a matrix of the layer's own, hence the inversion.
    SetFlag(Handle(), vem::kLayerOwnMatrix, !useDefault);
}

void CDrawable::SetDrawFlagsA(int setting) {
    SelectFlags(Handle(), kDrawFlagsA, setting);
}

void CDrawable::SetDrawFlagsB(int setting) {
    SelectFlags(Handle(), kDrawFlagsB, setting);
}

void CDrawable::SetColorMul(const ColorF& color) {
    vem_layer_set_color_mul(Handle(), color);
}

void CDrawable::SetColorAdd(const ColorF& color) {
    vem_layer_set_color_add(Handle(), color);
}

void CDrawable::DestroyObject() {
    // The exchange takes the handle in one step, so of several calls, even at the same time, only
    // one destroys the layer.
    if (const vem::LayerHandle handle = m_handle.exchange(vem::LayerHandle::None); handle != vem::LayerHandle::None)
        vem_object_destroy(handle);
}

}  // namespace QZ2D
