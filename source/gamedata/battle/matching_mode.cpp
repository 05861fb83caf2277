#include "gamedata/battle/matching_mode.h"

#include <iterator>

namespace {

using enum ArenaMatchingMode;

constexpr StartModeName kStartModes[] = {
    {"MODE:NORMAL,   START:LIGHT", StartType::Light, GameMode::Normal},
    {"MODE:NORMAL,   START:STANDARD", StartType::Standard, GameMode::Normal},
    {"MODE:BLASTER,   START:BLASTER", StartType::Blaster, GameMode::Blaster},
    {"MODE:PREMIUMTIME,   START:PREMIUMTIME", StartType::PremiumTime, GameMode::PremiumTime},
    {"MODE:MEGAMIX,   START:MEGAMIX", StartType::MegamixBattle, GameMode::MegamixBattle},
    {"MODE:ARENA,   START:LIGHT", StartType::Light, GameMode::ArenaBattle},
    {"MODE:ARENA,   START:STANDARD", StartType::Standard, GameMode::ArenaBattle},
    {"MODE:SINGLEARENA,   START:LIGHT", StartType::Light, GameMode::SingleBattle},
    {"MODE:SINGLEARENA,   START:STANDARD", StartType::Standard, GameMode::SingleBattle},
};

constexpr std::string_view kTrackNames[] = {"1st TRACK", "2nd TRACK", "3rd TRACK (Not implemented)", "FINAL TRACK",
                                            "EXTRACK"};

constexpr MatchingModeName kMegamixModes[] = {
    {"MEGAMIX LOCAL MATCH", MegamixLocal},
    {"MEGAMIX ENJOY MATCH", MegamixEnjoy},
    {"MEGAMIX RANK MATCH", MegamixRank},
};
constexpr MatchingModeName kArenaModes[] = {
    {"ARENA LOCAL MATCH", ArenaLocal},
    {"ARENA FREE MATCH", ArenaFree},
    {"ARENA RANK MATCH", ArenaRank},
    {"ARENA ULTIMATE MATCH", ArenaUltimate},
    {"ARENA LOCAL ULTIMATE MATCH", ArenaLocalUltimate},
};
constexpr MatchingModeName kSingleModes[] = {
    {"SINGLE FREE MATCH", SingleFree},
    {"SINGLE RANK MATCH", SingleRank},
    {"SINGLE ULTIMATE MATCH", SingleUltimate},
};

}  // namespace

std::span<const StartModeName> GetStartModeNames() {
    return kStartModes;
}

std::string_view GetBattleTrackName(int track) {
    return track >= 0 && track < std::ssize(kTrackNames) ? kTrackNames[track] : std::string_view();
}

std::span<const MatchingModeName> GetMatchingModeNames(GameMode mode) {
    switch (mode) {
        case GameMode::MegamixBattle: return kMegamixModes;
        case GameMode::ArenaBattle: return kArenaModes;
        case GameMode::SingleBattle: return kSingleModes;
        default: return {};
    }
}
