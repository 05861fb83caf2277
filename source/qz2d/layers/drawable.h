#pragma once

#include <atomic>

#include "qz2d/types.h"

namespace QZ2D {

/// What layers, sprites and primitives share: one object of the player, with its place in the drawing order.
/// Without that object every operation does nothing.
class CDrawable {
public:
    CDrawable(const CDrawable&) = delete;
    CDrawable& operator=(const CDrawable&) = delete;

    vem::LayerHandle Handle() const { return m_handle; }
    bool IsCreated() const { return Handle() != vem::LayerHandle::None; }

    void SetVisible(bool visible);
    void SetPlayerPriority(Priority priority);
    /// The screen or off-screen pass that draws it, 0 to 15; another value is ignored.
    void SetGroup(unsigned group);

    /// In screen pixels. It counts while clipping is on, as it is in a new layer.
    void SetClipRect(int x, int y, int width, int height);
    void SetClipRect(const Rect& rect);
    /// Null switches clipping off.
    void SetClipRect(const Rect* rect);
    void EnableClipRect(bool enable);

    /// False lets the layer's own matrix count, and not only its position.
    void SetDefaultTransform(bool useDefault);
    /// Each selects setting 0, 1 or 2 of a group of the player's flags.
    void SetDrawFlagsA(int setting);
    void SetDrawFlagsB(int setting);

    void SetColorMul(float alpha, float red, float green, float blue) { SetColorMul({red, green, blue, alpha}); }
    void SetColorMul(const ColorF& color);
    void SetColorAdd(float alpha, float red, float green, float blue) { SetColorAdd({red, green, blue, alpha}); }
    void SetColorAdd(const ColorF& color);

protected:
    CDrawable() = default;
    ~CDrawable() = default;

    void SetHandle(vem::LayerHandle handle) { m_handle = handle; }
    /// Destroys the player's object if it still exists. Another thread may take a table's slot from then on.
    void DestroyObject();

private:
    std::atomic<vem::LayerHandle> m_handle = vem::LayerHandle::None;
};

}  // namespace QZ2D
