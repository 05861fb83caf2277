#pragma once

namespace gfx {
class Device;
}

namespace QZ2D {

/// The folder below which graphics packages lie.
inline constexpr char kGraphicsRoot[] = "/data/graphics/";

/// Starts the player and its render backend on the main thread; the device must outlive Terminate.
/// False, with the engine stopped, when something that all drawing needs could not be made.
bool Initialize(gfx::Device& device);
void Terminate();
bool IsRunning();

/// Once a frame, right after the player has advanced: hides the per-frame sprites, and empties the text queues
/// and the clip pool.
void ResetFrameTables();

/// Clears the way for the fatal error screen: every layer of the table goes, and the clip pool is emptied.
void ReleaseAllLayers();

}  // namespace QZ2D
