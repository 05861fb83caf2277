#pragma once

#include <cstdint>
#include <optional>

#include "host/display/display.h"
#include "host/gfx/image.h"

/// What the test driver asks of the graphics, from the device's thread.
namespace gfx {

/// While this is off, nothing is rasterised for the two screens, nor for targets that are drawn
/// afresh in every frame (marked so, or seen to be redrawn in every frame for a while); pictures
/// that are composed once still are. Switch it on for
/// a whole frame before taking a shot. It may be set before a device exists.
void SetScreenDrawing(bool enabled);
bool IsScreenDrawing();

/// The frame that a screen presented last, read before the next one is drawn. Empty when the
/// screen has no swap chain. `EncodePng` makes a file of it.
Image CaptureScreen(display::Screen screen);
/// The same into a picture that keeps its storage where it has the screen's size already, as one read in every frame
/// does.
void CaptureScreen(display::Screen screen, Image& into);
/// Changes whenever what `CaptureScreen` would read of the screen may have changed since it was last asked: at each
/// draw, clear or copy into its back buffer, at each write into the frame that it shows from elsewhere, and when it
/// shows another. No two screens, nor two swap chains of one, give the same value. None without a swap chain.
std::optional<std::uint64_t> ScreenVersion(display::Screen screen);

}  // namespace gfx
