/*
 * Turns music data into the styled strings and plate states of a song panel. The functions keep no
 * state and do not call each other, so they can be used in any order. Square-bracket tags inside
 * several of the strings carry font, colour and size, so those need a text drawer that reads them.
 * BuildChartSlots joins a music's levels with its record and lock flags to settle how each plate
 * looks.
 */
#include "scene/music_select/info_texts.h"

#include <algorithm>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/chart_faults.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/text/translations.h"
#include "host/zel/time.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"

namespace MusicInfoTexts {
namespace {

constexpr const char* kBpmStyle = "[f:11][c:EEFEFF][sz:30][ol:5][olc:0B474C]";
constexpr const char* kRowStyle = "[f:12][c:FFFFFF][sz:20]";
constexpr const char* kShortfallStyle = "[f:12][c:FFF000][sz:20]";
/// From this EX-score rate, in per mille, what is missing to the maximum is shown.
constexpr int kNearMaximumRate = 980;
constexpr int kAlwaysListedCharts = 3;
/// Clear rates are kept in hundredths of a percent and shown in tenths.
constexpr std::uint32_t kHundredths = 100;
constexpr std::uint32_t kTenthsPerHundredths = 10;
constexpr std::uint32_t kHalfTenth = 5;
constexpr std::uint32_t kLevelFlags = LockFlag::kOpensAtStage1 | LockFlag::kOpensAtStage2;
constexpr std::int64_t kHourSeconds = 3600;
constexpr std::int64_t kDaySeconds = 86400;
/// A calendar date counts its years from 1900 and its months from 0.
constexpr int kFirstYear = 1900;
constexpr int kFirstMonth = 1;

}  // namespace

std::string FormatWeeklyText(std::uint32_t endTime, std::int64_t now) {
    // Widened before subtracting, so an end already past gives a negative value, held at 0, and
    // not a huge unsigned one. The event then reads as nearly over.
    const std::int64_t left = std::max<std::int64_t>(static_cast<std::int64_t>(endTime) - now, 0);
    std::string text(gamedata::TranslateText("[sz:12]ウィークリースコアアタック開催中! "_sjis));
    if (left <= kHourSeconds) {
        text += gamedata::TranslateText("[sz:13](残りわずか! )[/sz]"_sjis);
    } else if (left > kDaySeconds) {
        const ZelDate date = zel_time_to_date_utc(endTime);
        text += FormatString(gamedata::TranslateText("[sz:13](～%04d/%02d/%02d)[/sz]"_sjis).data(),
                             date.year + kFirstYear, date.month + kFirstMonth, date.day);
    } else {
        // Whole hours, rounded down: 7199 seconds left reads 1, and exactly 86400, which is not
        // yet a case for the date, reads 24.
        text += FormatString(gamedata::TranslateText("[sz:13](あと%d時間)[/sz]"_sjis).data(),
                             static_cast<int>(left / kHourSeconds));
    }
    return text;
}

std::string FormatClearRate(std::uint32_t hundredths) {
    if (hundredths == 0)
        return "0.0";
    // Adding half a tenth first makes the whole-number divisions round: 1294 becomes 1299 and
    // reads "12.9", while 9995 becomes 10000 and carries to "100.0".
    const std::uint32_t rounded = hundredths + kHalfTenth;
    return FormatString("%u.%u", rounded / kHundredths, rounded % kHundredths / kTenthsPerHundredths);
}

std::string FormatBpm(std::uint32_t low, std::uint32_t high) {
    constexpr std::uint32_t kHundredths = 100;
    if (low != high)
        return FormatString("%s%d - %d", kBpmStyle, static_cast<int>(low / kHundredths),
                            static_cast<int>(high / kHundredths));
    // The fraction of a tempo is dropped, not rounded: 17999 reads 179.
    return FormatString("%s%d", kBpmStyle, static_cast<int>(low / kHundredths));
}

std::string FormatExScoreRate(const MusicInfoEntry& music, int chart, int exScore) {
    const int perMille = GetChartExScoreRate(music, chart, exScore);
    // The rate is padded to four characters before the sign, so 50 per mille reads " 5.0%".
    if (perMille < kNearMaximumRate)
        return FormatString("%s%4.1f%%", kRowStyle, static_cast<float>(perMille) * 0.1f);
    return FormatString("%s-%d", kShortfallStyle, GetChartRemainingExScore(music, chart, exScore));
}

std::array<ChartSlot, kSlotCount> BuildChartSlots(const MusicInfoEntry* music, bool specialFolder) {
    std::array<ChartSlot, kSlotCount> slots{};
    // Moves on only for a chart that is kept, so the kept ones fill the array from the front and
    // the rest stay at their defaults.
    std::size_t next = 0;
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        const int musicId = music ? music->id : gamedata::kNoMusic;
        const ChartRecord* record = gamedata::GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart);
        const int level = music ? music->level[static_cast<std::size_t>(chart)] : gamedata::kNoLevel;
        // A null music stops here before it is dereferenced, which leaves three plates that are
        // not present. A chart of the unavailable type still counts when its record is marked free
        // and the chart is playable.
        const bool present = music && gamedata::IsChartLevel(level) &&
                             (GetChartLimitedType(*music, chart) != gamedata::LimitedType::Unavailable ||
                              (record && record->free && gamedata::IsChartPlayable(musicId, chart)));
        if (chart >= kAlwaysListedCharts && !present)
            continue;
        const std::uint32_t flags = GetChartEntryLockFlags(music, chart);
        ChartSlot& slot = slots[next++];
        slot.chart = chart;
        slot.present = present;
        if (specialFolder) {
            slot.playable = present && GetChartUnlockState(musicId, chart) == gamedata::UnlockState::Locked;
        } else {
            slot.playable = present && (flags & (LockFlag::kLocked | LockFlag::kNeedsCard)) == 0;
            // The marks need a playable chart. A pending condition also suppresses the limit mark,
            // while the sale mark can stand beside either.
            slot.lockOverlay = slot.playable && (flags & LockFlag::kConditionPending) != 0;
            slot.inputOverlay = slot.playable && (flags & LockFlag::kForSale) != 0;
            slot.limitOverlay = slot.playable && !slot.lockOverlay && (flags & kLevelFlags) != 0 &&
                                !gamedata::IsSpecialTrackMusic(musicId);
        }
        // Levels are stored from 0: a stored 17 shows as 18.
        slot.level = slot.playable ? level + 1 : 0;
    }
    return slots;
}

}  // namespace MusicInfoTexts
