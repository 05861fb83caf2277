#pragma once

namespace platform {

/// The main screen stands upright. All of the game's coordinates on it are in these pixels.
inline constexpr int kMainScreenWidth = 1080;
inline constexpr int kMainScreenHeight = 1920;

/// The touch screen lies on its side.
inline constexpr int kSubScreenWidth = 1920;
inline constexpr int kSubScreenHeight = 1080;

}  // namespace platform
