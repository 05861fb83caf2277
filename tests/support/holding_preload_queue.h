#pragma once

#include <vector>

#include "host/gfx/storage.h"

namespace test {

/// Keeps what it is offered, as a loader that has not come to it yet.
class HoldingPreloadQueue final : public gfx::PreloadQueue {
public:
    void Add(const gfx::TexturePtr& texture) override { held.push_back(texture); }
    void Add(const gfx::DepthStencilPtr& surface) override { heldSurfaces.push_back(surface); }
    std::vector<gfx::TexturePtr> held;
    std::vector<gfx::DepthStencilPtr> heldSurfaces;
};

}  // namespace test
