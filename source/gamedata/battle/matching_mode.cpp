/*
 * Provides the display names of start modes, tracks and matching modes from constant tables. There
 * is no state and no order of calls. The spans and views that are returned point into tables that
 * live as long as the program, so callers may keep them without copying.
 */
#include "gamedata/battle/matching_mode.h"

#include <iterator>

namespace {

using enum ArenaMatchingMode;

// A start type such as Light appears under several game modes, so a row is identified by start
// type and game mode together.
constexpr gamedata::StartModeName kStartModes[] = {
    {"MODE:NORMAL,   START:LIGHT", gamedata::StartType::Light, gamedata::GameMode::Normal},
    {"MODE:NORMAL,   START:STANDARD", gamedata::StartType::Standard, gamedata::GameMode::Normal},
    {"MODE:BLASTER,   START:BLASTER", gamedata::StartType::Blaster, gamedata::GameMode::Blaster},
    {"MODE:PREMIUMTIME,   START:PREMIUMTIME", gamedata::StartType::PremiumTime, gamedata::GameMode::PremiumTime},
    {"MODE:MEGAMIX,   START:MEGAMIX", gamedata::StartType::MegamixBattle, gamedata::GameMode::MegamixBattle},
    {"MODE:ARENA,   START:LIGHT", gamedata::StartType::Light, gamedata::GameMode::ArenaBattle},
    {"MODE:ARENA,   START:STANDARD", gamedata::StartType::Standard, gamedata::GameMode::ArenaBattle},
    {"MODE:SINGLEARENA,   START:LIGHT", gamedata::StartType::Light, gamedata::GameMode::SingleBattle},
    {"MODE:SINGLEARENA,   START:STANDARD", gamedata::StartType::Standard, gamedata::GameMode::SingleBattle},
};

// The position is the track number counted from 0, so the order must not change: 0 is "1st TRACK"
// and 4 is "EXTRACK".
constexpr std::string_view kTrackNames[] = {"1st TRACK", "2nd TRACK", "3rd TRACK (Not implemented)", "FINAL TRACK",
                                            "EXTRACK"};

constexpr gamedata::MatchingModeName kMegamixModes[] = {
    {"MEGAMIX LOCAL MATCH", MegamixLocal},
    {"MEGAMIX ENJOY MATCH", MegamixEnjoy},
    {"MEGAMIX RANK MATCH", MegamixRank},
};
constexpr gamedata::MatchingModeName kArenaModes[] = {
    {"ARENA LOCAL MATCH", ArenaLocal},
    {"ARENA FREE MATCH", ArenaFree},
    {"ARENA RANK MATCH", ArenaRank},
    {"ARENA ULTIMATE MATCH", ArenaUltimate},
    {"ARENA LOCAL ULTIMATE MATCH", ArenaLocalUltimate},
};
constexpr gamedata::MatchingModeName kSingleModes[] = {
    {"SINGLE FREE MATCH", SingleFree},
    {"SINGLE RANK MATCH", SingleRank},
    {"SINGLE ULTIMATE MATCH", SingleUltimate},
};

}  // namespace

namespace gamedata {

std::span<const StartModeName> GetStartModeNames() {
    return kStartModes;
}

std::string_view GetBattleTrackName(int track) {
    // std::ssize gives a signed size, so the comparison with the signed track stays signed.
    // Numbers outside the table, such as -1 or 5, give an empty view.
    return track >= 0 && track < std::ssize(kTrackNames) ? kTrackNames[track] : std::string_view();
}

std::span<const MatchingModeName> GetMatchingModeNames(GameMode mode) {
    switch (mode) {
        case GameMode::MegamixBattle: return kMegamixModes;
        case GameMode::ArenaBattle: return kArenaModes;
        case GameMode::SingleBattle: return kSingleModes;
        // Modes without matching get an empty span, so a loop over the result simply does nothing.
        default: return {};
    }
}

}  // namespace gamedata
