/*
 * Finds the title and artist that replace a chart's own in a fixed table, by exact music id and
 * chart slot. The entry returned is static, so callers may keep the pointer.
 */
#include "ui/level_select/level_title_overrides.h"

namespace MusicSelect {

namespace {

constexpr LevelTitleOverride LevelTitleOverrideTable[] = {
    {26, 3, "Lantern Script [[Fourth Ink]", "Quill Chorus feat. Margin"},
    {822, 3, "Sepia Cascade -Redrawn-", "The Blotting Hours"},
};

}  // namespace

const LevelTitleOverride* FindLevelTitleOverride(int musicId, int chart) {
    for (const LevelTitleOverride& entry : LevelTitleOverrideTable) {
        if (entry.musicId == musicId && entry.chart == chart)
            return &entry;
    }
    return nullptr;
}

}  // namespace MusicSelect
