#pragma once

#include <cstdint>
#include <string>

/// The cabinet's screens: windows on the desktop or nothing at all, their messages, and a model of
/// the displays that the game configures.
namespace display {

enum class Screen : std::uint8_t { Main = 0, Sub = 1 };

inline constexpr int kScreenCount = 2;

enum class Backend : std::uint8_t {
    Headless,  ///< Needs no display: windows exist only as objects and get only posted messages.
    Desktop,
};

/// Opens the display and its OpenGL context; the launcher and the driver call it before the game
/// starts. Without the call it opens headless at first use. Gives the reason of a failure, as one
/// line, or an empty text.
[[nodiscard]] std::string Open(Backend backend);

/// Ends the input thread and gives the context up. Windows and the graphics device go first.
void Close();

/// Whether OpenGL is rendered by the processor.
bool IsSoftwareRenderer();

/// The OpenGL renderer's own name; empty when there is none.
std::string RendererName();

/// Whether presenting can pace the game at this rate: on the stepped clock at the main display's
/// rate, on the real one only when the desktop really refreshes at it. Otherwise the game presents
/// at once and runs its frame limiter.
bool HasVerticalSync(int hertz);

}  // namespace display
