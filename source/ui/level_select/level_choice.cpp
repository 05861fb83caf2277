/*
 * Builds the row of level clips for a music, moves the cursor along it and maps a clip's
 * difficulty type back to a chart slot. ListLevels fills clips from the left and leaves the rest
 * at their defaults, which IsSelectable rejects. MoveLevelCursor relies on that: it scans the
 * whole array without a count of the filled clips. No state is kept here, so the caller holds the
 * list and writes the returned cursor back.
 */
#include "ui/level_select/level_choice.h"

#include <cstdio>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/chart_faults.h"
#include "gamedata/music/music_queries.h"

namespace MusicSelectComponent {

namespace {

/// MAXIMUM before the fourth tier: a music with all five charts leaves the fourth tier out.
constexpr int kSlotOrder[] = {gamedata::kChartNovice, gamedata::kChartAdvanced, gamedata::kChartExhaust,
                              gamedata::kChartMaximum, gamedata::kChartFourthTier};

bool IsLevelShown(const MusicInfoEntry& music, int slot) {
    // A limited type of Unavailable is overruled only for a table music whose entry is free and
    // whose chart is playable.
    const bool offered = GetChartLimitedType(music, slot) != gamedata::LimitedType::Unavailable ||
                         (gamedata::IsTableMusicId(music.id) && IsChartEntryFree(&music, slot) &&
                          gamedata::IsChartPlayable(music.id, slot));
    return gamedata::IsChartLevel(gamedata::GetChartLevel(music, slot)) && offered &&
           IsChartEntryUnlocked(&music, slot);
}

}  // namespace

LevelList ListLevels(int musicId, int wantedSlot) {
    LevelList list;
    const MusicInfoEntry* music = FindMusic(musicId);
    if (!music)
        return list;
    int filled = 0;
    for (const int slot : kSlotOrder) {
        if (filled == kLevelClipCount)
            break;
        if (!IsLevelShown(*music, slot))
            continue;
        // Player records exist for table musics only; any other has no marks.
        const std::uint32_t flags = gamedata::IsTableMusicId(musicId) ? GetChartEntryLockFlags(music, slot) : 0;
        LevelEntry& entry = list.levels[static_cast<std::size_t>(filled)];
        entry.type = static_cast<std::uint32_t>(GetDifficultyType(*music, slot));
        // Stored levels count from zero: a stored 15 is shown as 16.
        entry.level = static_cast<std::uint32_t>(gamedata::GetChartLevel(*music, slot) + 1);
        entry.limit = (flags & (LockFlag::kOpensAtStage1 | LockFlag::kOpensAtStage2)) != 0;
        entry.input = (flags & LockFlag::kForSale) != 0;
        entry.lock = (flags & LockFlag::kConditionPending) != 0;
        // The cursor lands on the wanted chart even if that clip is limited, for sale or locked.
        // It stays at kNoLevelCursor if the chart is not shown or would be a fifth clip.
        if (slot == wantedSlot)
            list.cursor = static_cast<std::uint32_t>(filled);
        ++filled;
    }
    return list;
}

std::optional<LevelMove> MoveLevelCursor(const LevelList& list, int delta) {
    if (delta == 0 || list.cursor >= kNoLevelCursor)
        return std::nullopt;
    const int direction = delta > 0 ? 1 : -1;
    const int old = static_cast<int>(list.cursor);
    int index = old + direction;
    while (index >= 0 && index < kLevelClipCount && !list.levels[static_cast<std::size_t>(index)].IsSelectable())
        index += direction;
    if (index < 0 || index >= kLevelClipCount)
        return std::nullopt;
    // Over one skipped level the transition starts from it; over two, from the old level.
    const int skipped = (index - old) * direction - 1;
    // From clip 0 to 2 one level is skipped, so the label is "02_to_03"; from 0 to 3 two are
    // skipped and it is "01_to_04".
    const int from = skipped == 1 ? old + direction : old;
    char label[32];
    std::snprintf(label, sizeof label, "%02d_to_%02d", from + 1, index + 1);
    return LevelMove{static_cast<std::uint32_t>(index), label};
}

std::uint32_t SlotOfType(std::uint32_t type) {
    // Five types share the fourth tier's slot, so a slot alone does not give the type back.
    switch (type) {
        case 0:
        case 1:
        case 2: return type;
        case 3:
        case 4:
        case 5:
        case 7:
        case 8: return gamedata::kChartFourthTier;
        case 6: return gamedata::kChartMaximum;
        default: return gamedata::kNoChart;
    }
}

}  // namespace MusicSelectComponent
