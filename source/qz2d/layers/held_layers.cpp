/*
 * A thread-local pointer to the holder's own list connects the static Note to the build in
 * progress. Begin points it at m_made; End clears it, records the state of the surviving layers in
 * m_layers and freezes them; Release plays that state back.
 */
#include "qz2d/layers/held_layers.h"

namespace QZ2D {
namespace {

thread_local std::vector<vem::LayerHandle>* t_gathering = nullptr;

}  // namespace

void CHeldLayers::Note(vem::LayerHandle handle) {
    if (t_gathering && handle != vem::LayerHandle::None)
        t_gathering->push_back(handle);
}

void CHeldLayers::Begin() {
    m_made.clear();
    t_gathering = &m_made;
}

void CHeldLayers::End() {
    t_gathering = nullptr;
    for (const vem::LayerHandle handle : m_made) {
        vem::LayerState state;
        std::uint32_t flags = 0;
        // A layer that the build made and destroyed again has nothing to hold.
        if (vem_layer_get_state(handle, &state) < 0 || vem_layer_get_flags(handle, &flags) < 0)
            continue;
        // Recorded before the two calls below overwrite both values. The other way round, Release
        // would restore rate 0 and leave the layer hidden.
        m_layers.push_back({handle, state.playRate, (flags & vem::kLayerVisible) != 0});
        vem_layer_set_play_rate(handle, 0);
        vem_layer_set_flags(handle, vem::kLayerVisible, 0);
    }
    m_made.clear();
}

std::vector<vem::LayerHandle> CHeldLayers::ListHeld() const {
    std::vector<vem::LayerHandle> handles;
    handles.reserve(m_layers.size());
    for (const Held& held : m_layers)
        handles.push_back(held.handle);
    return handles;
}

void CHeldLayers::Release() {
    for (const Held& held : m_layers) {
        // A held layer may have been destroyed during the hold, so its handle is tested first.
        if (vem_object_is_valid(held.handle) < 0)
            continue;
        vem_layer_set_play_rate(held.handle, held.playRate);
        vem_layer_set_flags(held.handle, vem::kLayerVisible, held.visible ? vem::kLayerVisible : 0);
    }
    m_layers.clear();
}

}  // namespace QZ2D
