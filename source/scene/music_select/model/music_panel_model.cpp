/*
 * Turns a chart into the plain values that its tile shows, reading game data and player state
 * without changing them. DecideMusicPanel looks up the music, record and generated track once and
 * combines them with the smaller decisions on locks, badges and favourites. DecidePanelClear
 * stands apart from that model and yields the clear mark and grade by itself.
 */
#include "scene/music_select/model/music_panel_model.h"

#include <algorithm>

#include "gamedata/credit_state.h"
#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/progress/kelvance.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/registry.h"
#include "gamedata/rules/chart_badges.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/switches/event_params.h"
#include "platform/text/format.h"
#include "scene/music_select/music_title.h"

namespace MusicSelect {
namespace {

constexpr int kMaxLevelShown = 99;
constexpr int kHighestMark = 5;
constexpr int kHighestGrade = 10;
constexpr int kBestRatingEvent = 20;

// Null in megamix battle and for a music that is not in the weekly list. The pointer refers into
// the game data's own list, so it should be used at once and not kept.
const gamedata::WeeklyMusic* FindWeeklyMusic(int musicId) {
    if (CurrentGameMode() == gamedata::GameMode::MegamixBattle)
        return nullptr;
    const auto& weekly = gamedata::GameData<CCommonGameData>().weeklyMusics;
    const auto found = std::ranges::find(weekly, musicId, &gamedata::WeeklyMusic::music_id);
    return found != weekly.end() ? &*found : nullptr;
}

}  // namespace

// Any nonzero flag fades the title. For the icon a pending condition beats a sale, and a sale
// beats a track limit; the limit line is chosen separately. A chart with kForSale and
// kOpensAtStage2 thus gets the ForSale icon, the Lock sign and the OnFinalTrack line.
PanelLocks DecidePanelLocks(std::uint32_t lockFlags, bool restricted) {
    using namespace LockFlag;
    if (restricted || lockFlags == 0)
        return {};
    const bool forSale = (lockFlags & kForSale) != 0;
    const bool pending = (lockFlags & kConditionPending) != 0;
    const bool limited = (lockFlags & (kOpensAtStage1 | kOpensAtStage2)) != 0;
    PanelLocks locks;
    locks.titleFaded = true;
    locks.icon = pending ? PanelLockIcon::Condition : forSale ? PanelLockIcon::ForSale : PanelLockIcon::Limited;
    locks.shop = forSale || pending ? PanelShopSign::Lock : limited ? PanelShopSign::Limit : PanelShopSign::None;
    // When both stage flags are set, the earlier opening wins.
    if (limited)
        locks.limit =
            (lockFlags & kOpensAtStage1) != 0 ? PanelLimitLine::FromSecondTrack : PanelLimitLine::OnFinalTrack;
    return locks;
}

// The safe badge depends on the player's gauge option, so it can differ for the same chart. An
// unknown music is never marked new.
PanelBadges DecidePanelBadges(const ChartSelection& chart) {
    const MusicInfoEntry* music = FindMusic(chart.musicId);
    const gamedata::SafeRule rule =
        gamedata::GetPlayerSettings().gaugeOption == 1 ? gamedata::SafeRule::Hard : gamedata::SafeRule::Normal;
    return {.isNew = music && IsMusicInPeriod(*music), .safe = IsChartSafe(rule, chart.musicId, chart.chart)};
}

// A mix is looked up by its mix id in the track list, other charts by music id, so all
// difficulties of a music share the mark. An ordinary favourite must also be available at present.
bool IsPanelFavourite(const ChartSelection& chart) {
    if (chart.HasMix())
        return gamedata::PlayerParamListContains(gamedata::ParamRecord::FavouriteGeneratedTracks, *chart.mix);
    return gamedata::PlayerParamListContains(gamedata::ParamRecord::FavouriteMusics, chart.musicId) &&
           IsMusicAvailable(FindMusic(chart.musicId));
}

// A chart without a record, or outside the music table's range, keeps mark 0 and grade 0.
PanelClear DecidePanelClear(const ChartSelection& chart, bool crossLink) {
    PanelClear clear;
    if (chart.HasMix()) {
        const auto record = gamedata::GameData<CAutomationRecordGameData>().GetRecord(*chart.mix);
        clear.mark = record->values[AutomaRecordData::kClearMark];
        clear.grade = record->values[AutomaRecordData::kGrade];
    } else if (gamedata::IsTableMusicId(chart.musicId) && gamedata::IsChartSlot(chart.chart) &&
               !gamedata::IsSpecialTrackMusic(chart.musicId)) {
        if (const ChartRecord* record =
                gamedata::GameData<CMusicRecordGameData>().GetChartRecord(chart.musicId, chart.chart)) {
            const gamedata::RecordKind kind =
                crossLink ? gamedata::RecordKind::BestOfAll : gamedata::RecordKind::BestOfTwo;
            clear.mark = static_cast<int>(GetRecordBestClear(*record, kind));
            clear.grade = static_cast<int>(GetRecordBestValue(*record, kind));
        }
    }
    // Stored values outside the displayable range are pulled to its ends: a grade of 12 becomes 10
    // and a mark of -1 becomes 0.
    clear.mark = std::clamp(clear.mark, 0, kHighestMark);
    clear.grade = std::clamp(clear.grade, 0, kHighestGrade);
    return clear;
}

// Class indexes start at 0 and icon names at 01: class 0 gives em6_s01_i_orb, class 9 gives
// em6_s10_i_orb, and 10 or more gives no icon.
std::optional<std::string> GetClassIconName() {
    constexpr std::uint32_t kClassIconCount = 10;
    const std::uint32_t index = gamedata::GetPlayerInfo().kelvanceClass;
    if (index >= kClassIconCount)
        return std::nullopt;
    return FormatString("em6_s%02d_i_orb", static_cast<int>(index) + 1);
}

std::optional<MusicPanelModel> DecideMusicPanel(const ChartSelection& entry, bool restricted) {
    const MusicInfoEntry* music = FindMusic(entry.musicId);
    if (!music)
        return std::nullopt;
    const int chart = entry.chart;
    // The ids are checked before the lookup, so the record stays null for musics or charts outside
    // the tables.
    const ChartRecord* record = gamedata::IsTableMusicId(entry.musicId) && gamedata::IsChartSlot(chart)
                                    ? gamedata::GameData<CMusicRecordGameData>().GetChartRecord(entry.musicId, chart)
                                    : nullptr;
    MusicPanelModel model;
    model.track = entry.HasMix() ? gamedata::GameData<CAutomationTrackGameData>().GetTrack(entry.mix) : nullptr;
    model.badges = DecidePanelBadges(entry);
    // A missing record or a free chart counts as having no lock flags, so the tile appears open.
    model.locks = DecidePanelLocks(record && !record->free ? record->lockFlags : 0, restricted);
    // A generated track takes the highest level among its source charts. If the mix has no track
    // data, the level and the title below come from the music itself.
    const int level = model.track ? GetMaxSourceChartLevel(*model.track, gamedata::GameData<CMusicInfoGameData>())
                                  : gamedata::GetChartLevel(*music, chart);
    // Levels are stored one below what the player reads: 0 shows as 1, -1 as 0, and anything from
    // 98 up as 99.
    model.level = std::clamp(level + 1, 0, kMaxLevelShown);
    model.levelUnknown = (entry.musicId == gamedata::kGeneratedMusicId && !entry.HasMix()) ||
                         entry.musicId == gamedata::kParadiseMusicId;
    model.favourite = IsPanelFavourite(entry);
    if (const gamedata::WeeklyMusic* weekly = FindWeeklyMusic(entry.musicId))
        model.weeklyEnd = weekly->end;
    // The event switch is tested first, so no chart is marked best while it is off.
    model.best =
        IsEventEnabled(static_cast<EventSwitchId>(kBestRatingEvent)) && IsChartInBestKelvance(entry.musicId, chart);
    // Filled in whether or not best is set; the view has to combine the two.
    model.classIcon = GetClassIconName();
    model.matching = IsMatchingTargetMusic(entry.musicId);
    model.difficulty = GetDifficultyType(*music, chart);
    model.title = model.track ? model.track->mix_name : scene::GetMusicTitle(entry.musicId, chart);
    return model;
}

}  // namespace MusicSelect
