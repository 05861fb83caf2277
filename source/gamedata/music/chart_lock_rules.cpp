/*
 * Turns a chart's level, its limited type and the state of the credit into the lock flags of its
 * record. The constructor settles the level rule, the card and the special track once; Apply then
 * combines them for one record at a time and overwrites the flags it held. A battle range and the
 * skill level caps exclude each other, and with neither of them no level is limited.
 */
#include "gamedata/music/chart_lock_rules.h"

#include <algorithm>
#include <iterator>

#include "gamedata/credit_state.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/music/play_context.h"
#include "gamedata/registry.h"

namespace {

/// Every battle range begins at the lowest stored level, so that a chart without a level lies outside them all.
constexpr int kLowestRangeLevel = 0;
/// The highest stored level of each battle range.
constexpr int kChartLevelRanges[] = {19, 13, 13, 14, 14, 15, 15, 15, 15, 16, 16, 16, 16,
                                     17, 17, 17, 17, 18, 18, 18, 18, 19, 19, 19, 19, 19};

}  // namespace

namespace gamedata {

ChartLockRules::ChartLockRules(int skillLevel, std::optional<int> levelRangeIndex)
    : m_specialTrackSpent(gamedata::GetPlayContext().AnyStageMarked() && CurrentStartType() != StartType::Paradise),
      m_hasCard(gamedata::GetPlayContext().HasCard()) {
    if (levelRangeIndex) {
        // The index is clamped to the table's 26 entries: -1 uses the first and 30 the last, and
        // both give a top of 19.
        m_rangeTop = kChartLevelRanges[std::clamp<int>(*levelRangeIndex, 0, std::size(kChartLevelRanges) - 1)];
    } else if (skillLevel != CMusicRecordGameData::kNoSkillLevel) {
        const gamedata::PlayContext& context = gamedata::GetPlayContext();
        // The number of musics chosen so far serves as the present stage index, which gives the
        // cap for now.
        const int stageIndex = static_cast<int>(context.GetStageMusicIds().size());
        m_caps = {context.GetLevelCap(skillLevel, stageIndex), context.GetLevelCap(skillLevel, 1),
                  context.GetLevelCap(skillLevel, 2)};
    }
}

void ChartLockRules::Apply(ChartRecord& record) const {
    if (!IsTableMusicId(record.musicId) || !IsChartSlot(record.chart)) {
        record.lockFlags = LockFlag::kLocked;
        return;
    }
    const MusicInfoEntry* music = FindMusic(record.musicId);
    // The flags of a music that is not known stay as they were, whereas a bad id or slot above is
    // locked.
    if (!music)
        return;

    std::uint32_t flags = GetLevelFlags(*music, record.chart);
    if (m_specialTrackSpent && (IsSpecialTrackMusic(music->id)))
        flags |= LockFlag::kLocked;

    switch (GetChartLimitedType(*music, record.chart)) {
        // Replaces the flags instead of adding to them, so no level cap flag survives to promise a
        // later stage.
        case LimitedType::Unavailable: flags = LockFlag::kLocked; break;
        case LimitedType::UnlockRequired:
            // Once the state is Opened or Unlocked, the catalogue is no longer asked; level flags
            // and a spent special track still apply.
            if (record.unlockState == UnlockState::Locked && !record.free)
                flags = gamedata::GetPlayContext().AddCatalogLockFlags(flags, record.musicId, record.chart);
            break;
        case LimitedType::CardPlayersOnly:
            if (!m_hasCard)
                flags |= LockFlag::kNeedsCard;
            break;
        case LimitedType::Open: break;
    }
    record.lockFlags = flags;
}

// With caps of 10 now, 12 at stage 1 and 14 at stage 2, level 10 gives 0, level 12 kOpensAtStage1,
// level 14 kOpensAtStage2 and level 15 kLocked. The tests must run in this order, as each relies
// on the level being above the cap before it.
std::uint32_t ChartLockRules::GetLevelFlags(const MusicInfoEntry& music, int chart) const {
    const int level = music.level[chart];
    if (m_rangeTop)
        return level < kLowestRangeLevel || level > *m_rangeTop ? LockFlag::kLocked : 0;
    if (!m_caps || IsLevelCapExempt(music.id) || level <= m_caps->now)
        return 0;
    if (level <= m_caps->atStage1)
        return LockFlag::kOpensAtStage1;
    return level <= m_caps->atStage2 ? LockFlag::kOpensAtStage2 : LockFlag::kLocked;
}

}  // namespace gamedata
