#pragma once

#include "host/vem/callbacks.h"

/// The two tables through which the player draws and makes textures.
namespace VEMUTILS {

inline constexpr char kLogCategory[] = "vemutils";

namespace CRenderParams {
/// The draw-order hooks wrap three of its entries.
vem::RenderCallbacks& Table();
}  // namespace CRenderParams

namespace CTexture {
const vem::TextureCallbacks& Table();
}

}  // namespace VEMUTILS
