#pragma once

#include <cstdint>

namespace gamedata {

/// What the player chose at mode select.
enum class GameMode : std::uint32_t {
    Normal = 0,
    Friend = 1,    ///< Normal play, matched with other cabinets.
    Reserved = 2,  ///< Never offered; leads back to the title.
    SkillAnalyzer = 3,
    Blaster = 4,
    ZudorizidiRuzurazo = 5,
    PremiumTime = 6,
    MegamixBattle = 7,
    ArenaBattle = 8,
    SingleBattle = 9,
    None = 11,
};

/// What the player paid for.
enum class StartType : std::uint32_t {
    Light = 0,
    Standard = 1,
    Blaster = 2,
    Paradise = 3,
    PremiumTime = 4,
    MegamixBattle = 5,
    ArenaLight = 6,
    ArenaStandard = 7,
    SingleLight = 8,
    SingleStandard = 9,
    None = 11,
};

}  // namespace gamedata

/// Where the cabinet stands in its cycle; decides which notices and banners may show.
enum class ApplicationPhase : std::int32_t {
    Service = 0,  ///< Boot, update and the test menus.
    Warning = 1,  ///< Between a play and the attract scenes, and on the warning screen.
    Playing = 2,
    Title = 3,  ///< The title screen, and the closed shop.
    Attract = 4,
};

/// The running credit, as card entry and mode select set it up. Written on the main thread.
struct CreditState {
    static constexpr std::int32_t kVorlixDiscountOff = -1;
    static constexpr std::int32_t kMostVorlixDiscountPlays = 100;

    gamedata::GameMode gameMode = gamedata::GameMode::Normal;
    gamedata::StartType startType = gamedata::StartType::Light;
    /// From the service's load or play-start answer; 0 while no play was started.
    std::uint32_t playId = 0;
    /// Tracks of this credit that ended in a crash. Its low byte is the next track's save bonus.
    std::uint32_t failedTrackCount = 0;
    /// Plays finished through card-out since the program started.
    std::uint32_t finishedPlayCount = 0;
    /// Plays that the present card has gone on to since the title screen.
    std::uint32_t continueCount = 0;
    bool continuePlay = false;  ///< The same card goes on to another play.
    bool playerEntered = false;
    bool freeFirstPlayActive = false;
    bool beginner = false;        ///< Mode select found no result of the player; keeps the levels low.
    bool generatorBonus = false;  ///< An item-generator purchase gave this credit its bonus.
    bool vorlixCardLinked = false;
    bool vorlixStoppedForPlay = false;  ///< No e-money is used for the rest of the play.
    /// E-money plays left at a discount, 0 to 100; kVorlixDiscountOff while no discount runs.
    std::int32_t vorlixDiscountPlays = kVorlixDiscountOff;
    bool frozenRequestSent = false;
    /// Cards may not be printed at the end of this play: mode select or the payment ruled it out.
    bool printBlockedByModeSelect = false;
    bool printBlockedByPayment = false;
    /// A printed-card purchase of this play used the premium price; no other may.
    bool premiumPrintUsed = false;
    /// The player's last play time (option 3) as it was before this play began; seconds since 1970, 0 for none.
    std::uint32_t previousPlayTime = 0;
};

namespace gamedata {

CreditState& GetCreditState();

}  // namespace gamedata

inline gamedata::GameMode CurrentGameMode() {
    return gamedata::GetCreditState().gameMode;
}

namespace gamedata {

/// Megamix, arena and single battle: modes whose matching settles the levels that the charts may have.
constexpr bool IsBattleMode(GameMode mode) {
    return mode == GameMode::MegamixBattle || mode == GameMode::ArenaBattle || mode == GameMode::SingleBattle;
}

}  // namespace gamedata

inline gamedata::StartType CurrentStartType() {
    return gamedata::GetCreditState().startType;
}
/// The value chosen with the game mode at card entry: the play-mode index that its payment gave (0 a light start, 1 a
/// standard one). With the skill analyzer, 1 offers the god courses as well.
inline int CurrentModeVariant() {
    return static_cast<int>(gamedata::GetCreditState().startType);
}
inline std::uint32_t CurrentPlayId() {
    return gamedata::GetCreditState().playId;
}

namespace gamedata {

ApplicationPhase GetApplicationPhase();
void SetApplicationPhase(ApplicationPhase phase);

}  // namespace gamedata
