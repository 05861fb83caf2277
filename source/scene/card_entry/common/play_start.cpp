/*
 * Clears the credit when card entry begins, stores the mode chosen at its end, and writes what a
 * starting play leaves behind in the player's data and the cabinet's books. RecordPlayStart calls
 * the helpers above it in a fixed order: the grants come first, then the revision and day marks,
 * and the tally of appeal cards last. The credit state and the player params are shared with the
 * rest of the program, so each function writes just the fields it answers for.
 */
#include "scene/card_entry/common/play_start.h"

#include <charconv>
#include <string>

#include "gamedata/catalog/aka_name_game_data.h"
#include "gamedata/credit_state.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/skill_level_styles.h"
#include "gamedata/player/skill_level_texts.h"
#include "gamedata/progress/appeal_card_draw.h"
#include "gamedata/progress/profile_queries.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/ulm/system.h"
#include "platform/clock.h"
#include "platform/region.h"

namespace {

constexpr std::uint32_t kGuestPackets = 2500;
constexpr std::uint32_t kGuestBlocks = 10000;
constexpr std::int64_t kMsPerSecond = 1000;
/// The hour at which the daily mark of a new day is cleared.
constexpr int kDayStartHour = 6;
constexpr std::size_t kRevisionDigits = 8;

/// Plays since the program started, with a card and without one.
struct PlayCounts {
    std::uint32_t cardPlays = 0;
    std::uint32_t guestPlays = 0;
};

// The counts start at zero on the first call and last as long as the program runs.
PlayCounts& GetPlayCounts() {
    static PlayCounts counts;
    return counts;
}

// Adds to what is there instead of setting it, so every call pays the 2500 packets and 10000
// blocks once more.
void GiveGuestCurrency(PlayerInfo& info) {
    info.gamecoinPacket += kGuestPackets;
    info.gamecoinBlock += kGuestBlocks;
}

// The id of a title word serves directly as the param bit to set. Without the catalogue of titles
// nothing is granted.
void GrantDefaultTitleParts() {
    const auto* titles = gamedata::FindGameData<CAkaNameGameData>();
    if (!titles)
        return;
    for (const auto& [id, word] : titles->GetWords())
        if (titles->IsDefaultPart(id))
            SetPlayerParamBit(id);
}

void RecordRevisionAndDay() {
    // The old time has to be read before the new one overwrites it: the credit keeps it as
    // previousPlayTime, and the new-day test at the end compares against it.
    const std::int32_t lastPlay = gamedata::GetPlayerParam(gamedata::Param::LastPlayTime);
    gamedata::GetCreditState().previousPlayTime = static_cast<std::uint32_t>(lastPlay);
    const auto now = static_cast<std::int32_t>(platform::GetLocalTimeMs() / kMsPerSecond);
    gamedata::SetPlayerParam(gamedata::Param::LastPlayTime, now);
    // A soft id of another form counts as revision 0. That is still stored as the last revision
    // played.
    const std::int32_t revision = scene::ParseSoftwareRevision(platform::GetSoftIdCode()).value_or(0);
    gamedata::SetPlayerParam(gamedata::Param::LastPlayRevision, revision);
    // The newest revision only ever rises, so a play on an older revision changes LastPlayRevision
    // and leaves this one alone.
    if (revision > gamedata::GetPlayerParam(gamedata::Param::NewestPlayedRevision))
        gamedata::SetPlayerParam(gamedata::Param::NewestPlayedRevision, revision);
    if (IsNewPlayDay(lastPlay, kDayStartHour))
        gamedata::SetPlayerParam(gamedata::Param::DailyMark, 0);
}

}  // namespace

namespace scene {

void ClearCreditForCardEntry() {
    CreditState& credit = gamedata::GetCreditState();
    credit.gameMode = gamedata::GameMode::None;
    credit.startType = gamedata::StartType::None;
    credit.playId = 0;
    credit.failedTrackCount = 0;
    credit.generatorBonus = false;
    credit.premiumPrintUsed = false;
    // A stop of e-money lasts for the play in which it happened; a new play may pay with e-money again.
    credit.vorlixStoppedForPlay = false;
}

void StorePlayChoice(gamedata::GameMode mode, gamedata::StartType start) {
    gamedata::SetPlayerParam(gamedata::Param::LastGameMode, static_cast<std::int32_t>(mode));
    CreditState& credit = gamedata::GetCreditState();
    // None is let through even if its value lies above SingleBattle; any other value above it
    // becomes Normal. The player's param has already taken the mode as given, so the replacement
    // reaches the credit only.
    const bool unknown = mode > gamedata::GameMode::SingleBattle && mode != gamedata::GameMode::None;
    credit.gameMode = unknown ? gamedata::GameMode::Normal : mode;
    credit.startType = start;
    credit.failedTrackCount = 0;
}

std::optional<std::int32_t> ParseSoftwareRevision(std::string_view softId) {
    // "QXR:" + one of J, K, A + ":A:A:" + two digits, then the eight of the revision.
    constexpr std::string_view kCabinet = "QXR:";
    constexpr std::string_view kMiddle = ":A:A:";
    constexpr std::string_view kRegions = "JKA";
    constexpr std::size_t kSkippedDigits = 2;
    if (!softId.starts_with(kCabinet))
        return std::nullopt;
    softId.remove_prefix(kCabinet.size());
    if (softId.empty() || kRegions.find(softId.front()) == std::string_view::npos)
        return std::nullopt;
    softId.remove_prefix(1);
    // For "QXR:J:A:A:2023012400" the rest is now ":A:A:2023012400", which has 5 + 2 + 8 = 15
    // characters, the fewest accepted. A longer id passes too, and whatever follows the eight
    // digits is ignored.
    if (!softId.starts_with(kMiddle) || softId.size() < kMiddle.size() + kSkippedDigits + kRevisionDigits)
        return std::nullopt;
    // The two skipped characters are not looked at: "2023012400" loses its "20" and gives the
    // revision 23012400.
    softId.remove_prefix(kMiddle.size() + kSkippedDigits);
    std::int32_t revision = 0;
    const char* end = softId.data() + kRevisionDigits;
    // from_chars reports no error when it stops at a later character that is no digit, so the stop
    // has to be compared with the end: "2301x400" would otherwise pass as 2301.
    const auto [stop, error] = std::from_chars(softId.data(), end, revision);
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    return revision;
}

void RecordPlayStart() {
    ulm_eventlog_request_game_start();
    PlayerInfo& info = gamedata::GetPlayerInfo();
    info.playStart = static_cast<std::uint64_t>(platform::GetLocalTimeMs());
    if (auto* settings = gamedata::FindGameData<CCabinetSettingGameData>())
        settings->StartPlayTime();
    PlayCounts& counts = GetPlayCounts();
    if (info.hasCard) {
        ++counts.cardPlays;
    } else {
        // The same amount goes to the player info in use and to the record's loaded one, so the
        // difference between the two stays as it was.
        GiveGuestCurrency(info);
        if (auto* record = gamedata::FindGameData<CPlayerInfoGameData>())
            GiveGuestCurrency(record->loaded);
        ++counts.guestPlays;
    }
    if (auto* items = gamedata::FindGameData<CPlayerItemGameData>())
        items->GrantDistributedAppealCards();
    GrantDefaultTitleParts();
    RecordRevisionAndDay();
    // The cards just granted count among the player's own in the generators' tallies.
    gamedata::GetAppealCardDraw().RefreshAppealCardDrawCounts();
}

void RebuildSkillLevelPanelStyles() {
    ApplyExtendSkillLevelTexts(GetSkillLevelPanelStyles());
}

}  // namespace scene
