#pragma once

#include <vector>

#include "host/vem/vem.h"

namespace QZ2D {

/// Layers made early and kept as if they had not been made yet: what a build makes on this thread is stopped and
/// hidden when the build returns, and given back its play rate and visibility later. A layer at rate 0 never steps,
/// so a held layer's timeline stands where a layer made at the release would start. Objects that only draw for a
/// callback have no timeline and are not held. Main thread only, like the layers themselves.
class CHeldLayers {
public:
    CHeldLayers() = default;
    CHeldLayers(const CHeldLayers&) = delete;
    CHeldLayers& operator=(const CHeldLayers&) = delete;

    /// Runs `build`; every layer that it makes is held from its return on. Holds do not nest.
    template <class Build>
    void Hold(const Build& build) {
        Begin();
        build();
        End();
    }
    /// Gives each layer still there the rate and visibility that it had at the end of its build.
    void Release();
    bool IsEmpty() const { return m_layers.empty(); }
    /// Those that are held now.
    std::vector<vem::LayerHandle> ListHeld() const;

    /// Called for each layer made on this thread; it joins the hold in force, if there is one.
    static void Note(vem::LayerHandle handle);

private:
    struct Held {
        vem::LayerHandle handle;
        float playRate;
        bool visible;
    };

    void Begin();
    void End();

    std::vector<vem::LayerHandle> m_made;
    std::vector<Held> m_layers;
};

}  // namespace QZ2D
