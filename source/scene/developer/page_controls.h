#pragma once

#include <cstdint>

#include "qz2d/text/text_types.h"

// The controls and texts that the developers' pages share.
namespace developer {

/// Windows virtual-key codes that the pages read from the developer keyboard.
namespace VirtualKey {
inline constexpr std::uint32_t kBackspace = 0x08;
inline constexpr std::uint32_t kLeft = 0x25;
inline constexpr std::uint32_t kUp = 0x26;
inline constexpr std::uint32_t kRight = 0x27;
inline constexpr std::uint32_t kDown = 0x28;
}  // namespace VirtualKey

inline constexpr QZ2D::ColorF kWhite{1, 1, 1, 1};
inline constexpr QZ2D::ColorF kRed{1, 0, 0, 1};
inline constexpr QZ2D::ColorF kGreen{0, 1, 0, 1};
inline constexpr QZ2D::ColorF kYellow{1, 1, 0, 1};
inline constexpr QZ2D::ColorF kGrey{0.5f, 0.5f, 0.5f, 1};

/// FX-L and FX-R down together, one of them only just.
bool IsBackCombination();
/// START pressed this frame.
bool IsStartTriggered();

/// A key of the developer's keyboard that has been held for more than two frames.
bool IsKeyHeld(std::uint32_t code);
/// A key of the developer's keyboard on the first frame that the scenes see it down.
bool IsKeyPressed(std::uint32_t code);

/// A held key acts on its 17th held frame and every 12 frames after that; a shorter tap does nothing.
bool IsKeyRepeatTick(std::uint32_t code);
/// +1 for Right, else -1 for Left, at the keys' repeat ticks; 0 otherwise.
int ArrowStep();

/// BT-B moves to the next row and BT-A to the previous one, with key repeat. The step, or 0.
int CursorStep();
/// The remainder of `value` by `count` that is never negative; 0 for no rows.
int WrapIndex(int value, int count);

/// The row mark of the menus: "-> " for the cursor's row, a full-width space for the others.
const char* RowMark(bool current);

/// The help line of the data pages, in red at the top left.
void DrawBackHelp();
inline constexpr QZ2D::Priority kPageTextPriority = 30;

/// Decorated text of the static font set, while the set is ready.
void DrawPageText(int x, int y, const char* text, const QZ2D::ColorF& color = kWhite,
                  QZ2D::Priority priority = kPageTextPriority);
[[gnu::format(printf, 3, 4)]] void DrawPageTextF(int x, int y, const char* format, ...);

}  // namespace developer
