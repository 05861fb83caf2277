#pragma once

#include "ui/component/widget_assets.h"

namespace scene {

/// The sounds of the card-entry scenes.
namespace EntrySound {
inline constexpr ui::SoundCue kWindowOpen{Sound::Bank::TransitionIn, 2};
inline constexpr ui::SoundCue kWindowClose{Sound::Bank::TransitionOut, 1};
inline constexpr ui::SoundCue kSuccess{Sound::Bank::Short, 2};
inline constexpr ui::SoundCue kFailure{Sound::Bank::Short, 3};
inline constexpr ui::SoundCue kCancel{Sound::Bank::Short, 1};
inline constexpr ui::SoundCue kDecide{Sound::Bank::Decide, 1};
inline constexpr ui::SoundCue kDecideStart{Sound::Bank::Decide, 5};
inline constexpr ui::SoundCue kCursor{Sound::Bank::Cursor, 0};
/// Together, when a play is about to start.
inline constexpr ui::SoundCue kPlayStart[] = {{Sound::Bank::Big, 0}, {Sound::Bank::Short, 9}};

/// Plays while the service is asked.
void StartWaitingLoop();
void StopWaitingLoop();
}  // namespace EntrySound

/// The card-entry lines of the navigator.
enum class EntryVoice : int {
    WaitCard = 2,
    CardRefused = 3,
    WrongPin = 6,
    NewPin = 8,
    Registered = 9,
    Asking = 10,
    Confirmed = 11,
    PleaseWait = 12,
    EnterPin = 13,
    ConfirmPin = 14,
    Welcome = 15,
    WelcomeValentine = 16,
    WelcomeWhiteDay = 17,
    WelcomeHalloween = 18,
    WelcomeChristmas = 19,
};

/// Stops the line being spoken first.
void PlayEntryVoice(EntryVoice voice);
/// Queues the line behind the one being spoken.
void QueueEntryVoice(EntryVoice voice);

}  // namespace scene
