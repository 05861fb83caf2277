/*
 * Gathers the constants that keep the station's components in step: package numbers, sound cues,
 * music numbers, scale and number roll. As `inline constexpr` values they can be included in many
 * sources without duplicate definitions.
 */
#pragma once

#include "ui/component/widget_assets.h"

// The packages and sounds that the station's components share.
namespace station {

inline constexpr int kStationPackage = 59;
inline constexpr int kBlasterPackage = 84;
inline constexpr int kBlasterTextPackage = 85;
inline constexpr int kPrismBreakPackage = 256;
inline constexpr float kStationScale = 1.5f;
// Passed along with each new value in `CStationBalanceWindow::SetNumbers`, so both balances roll
// with the same setting.
inline constexpr int kRollFrames = 10;

inline constexpr ui::SoundCue kMoveSound{Sound::Bank::System, 23};
inline constexpr ui::SoundCue kScrollSound{Sound::Bank::System, 84};
inline constexpr ui::SoundCue kCountSound{Sound::Bank::System, 68};
inline constexpr ui::SoundCue kDecideSound{Sound::Bank::System, 15};
inline constexpr ui::SoundCue kBackSound{Sound::Bank::System, 18};
inline constexpr ui::SoundCue kChoiceSound{Sound::Bank::System, 11};
inline constexpr ui::SoundCue kConfirmOpenSound{Sound::Bank::System, 60};
inline constexpr ui::SoundCue kNoSound{Sound::Bank::System, 61};
inline constexpr ui::SoundCue kYesSound{Sound::Bank::System, 62};
inline constexpr ui::SoundCue kRefuseSound{Sound::Bank::System, 70};
inline constexpr ui::SoundCue kEnterSound{Sound::Bank::System, 21};

// A bare number, not a cue: the menu pairs it with the MenuMusic bank itself to set the volume and
// to fade.
inline constexpr int kStationMusic = 4;
inline constexpr int kPrismBreakMusic = 6;

}  // namespace station
