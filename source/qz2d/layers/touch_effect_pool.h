#pragma once

#include <vector>

#include "qz2d/layers/layer.h"

namespace GraphicUtility {

/// Identical "touch_effect" layers, which wait paused and hidden until they are taken.
class TouchEffectPool {
public:
    /// Makes as many as it can. False only for a negative capacity.
    bool Create(int capacity, const QZ2D::CFileData* package);
    void Release();

    /// The one returned last, at first the one made first; null when all are in use.
    QZ2D::CLayerBase* TakeLayer();
    void ReturnLayer(QZ2D::CLayerBase* layer);

    bool IsCreated() const { return m_created; }
    int GetCapacity() const { return static_cast<int>(m_layers.size()); }
    int GetUsedCount() const { return GetCapacity() - static_cast<int>(m_free.size()); }

private:
    std::vector<QZ2D::LayerPtr> m_layers;
    std::vector<QZ2D::CLayerBase*> m_free;
    bool m_created = false;
};

}  // namespace GraphicUtility
