/*
 * Makes its layers in advance and lends them out as plain pointers. The pool owns them all the
 * time, and the free list holds those not lent at present.
 */
#include "qz2d/layers/touch_effect_pool.h"

#include <algorithm>

#include "qz2d/layers/layer_utility.h"

namespace GraphicUtility {

bool TouchEffectPool::Create(int capacity, const QZ2D::CFileData* package) {
    constexpr QZ2D::Priority kPriority = 31;
    Release();
    if (capacity < 0)
        return false;
    // The first failure ends the loop: if the seventh of ten fails, the pool works with six.
    while (GetCapacity() < capacity) {
        QZ2D::CLayerBase* layer =
            CreateLayer(package, "touch_effect", kPriority, kCreateDefault | kCreateStopped, false);
        if (!layer)
            break;
        m_layers.emplace_back(layer);
        m_free.push_back(layer);
    }
    // TakeLayer takes from the back, so layers made as A, B, C are stored as C, B, A and A goes
    // out first.
    std::ranges::reverse(m_free);
    m_created = true;
    return true;
}

// Layers still on loan go too, so their borrowers must drop them first.
void TouchEffectPool::Release() {
    m_free.clear();
    m_layers.clear();
    m_created = false;
}

QZ2D::CLayerBase* TouchEffectPool::TakeLayer() {
    if (m_free.empty())
        return nullptr;
    QZ2D::CLayerBase* layer = m_free.back();
    m_free.pop_back();
    return layer;
}

void TouchEffectPool::ReturnLayer(QZ2D::CLayerBase* layer) {
    if (!layer)
        return;
    layer->Stop(false);
    // A layer listed twice would be lent to two users at once, and a foreign one is not the pool's
    // to lend. Such layers are stopped but not listed.
    const bool ours = std::ranges::any_of(m_layers, [&](const QZ2D::LayerPtr& own) { return own.get() == layer; });
    if (ours && std::ranges::find(m_free, layer) == m_free.end())
        m_free.push_back(layer);
}

}  // namespace GraphicUtility
