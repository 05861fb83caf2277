#pragma once

/// Every sound of the game is addressed by one of these banks and its index in the bank.
namespace Sound::Bank {

enum Id : int {
    Credit = 0,  ///< Coin sounds: neither the group volume nor StopAll touches them.
    Operator = 1,
    Music = 2,  ///< The track being played, and its versions with effects.
    System = 3,
    Shot = 4,
    Preview = 5,
    TitleMusic = 6,
    SystemExtra = 7,
    MenuMusic = 8,
    Sampler = 9,
    Short = 10,
    TransitionIn = 11,
    TransitionOut = 12,
    ShotExtra = 13,
    SpecialNavigator = 14,
    AdventureNavigator = 15,
    ZudaRozud = 16,
    Cursor = 17,
    Decide = 18,
    Rank = 19,
    Completion = 20,
    Big = 21,
    Loop = 22,
    VoiceEffect = 23,
    SkillAnalyzer = 24,
    CustomMusic = 25,
    VoiceTitle = 26,
    VoiceEntry = 27,
    VoiceModeSelect = 28,
    VoiceCustomize = 29,
    VoiceGenerator = 30,
    VoiceTutorial = 31,
    VoiceMusicSelect = 32,
    VoiceMatching = 33,
    VoiceCompletion = 34,
    VoiceResult = 35,
    VoiceTotalResult = 36,
    VoiceEnd = 37,
    VoiceSystem = 38,
    VoiceMegamix = 39,
    VoiceArena = 40,
    Arena = 41,
    LaneSpeed = 42,
    Adventure = 43,
};

inline constexpr int kCount = 44;

}  // namespace Sound::Bank

namespace Sound {

/// The sound of Bank::Loop that hums on while the game waits: behind a closed shutter, through a stage's loading, and
/// while the cabinets of a match wait for each other, draw their turns or vote for a rule.
inline constexpr int kWaitingHum = 0;

}  // namespace Sound
