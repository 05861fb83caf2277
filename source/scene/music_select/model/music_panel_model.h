#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "gamedata/music/music_queries.h"
#include "scene/music_select/model/chart_selection.h"

struct AutomaMusicData;

namespace MusicSelect {

/// The lock icon of a tile: a condition still to meet, a chart for sale, or one limited to a track of the credit.
enum class PanelLockIcon { None, Condition, ForSale, Limited };
/// The animated sign under the title.
enum class PanelShopSign { None, Lock, Limit };
/// The line that says from which track a limited chart opens.
enum class PanelLimitLine { None, FromSecondTrack, OnFinalTrack };

/// What a chart's lock flags make of its tile. A restricted list shows every chart as open.
struct PanelLocks {
    PanelLockIcon icon = PanelLockIcon::None;
    PanelShopSign shop = PanelShopSign::None;
    PanelLimitLine limit = PanelLimitLine::None;
    bool titleFaded = false;

    bool operator==(const PanelLocks&) const = default;
};
PanelLocks DecidePanelLocks(std::uint32_t lockFlags, bool restricted);

/// The two badges that can change while the tile is shown.
struct PanelBadges {
    bool isNew = false;
    bool safe = false;

    bool operator==(const PanelBadges&) const = default;
};
PanelBadges DecidePanelBadges(const ChartSelection& chart);
bool IsPanelFavourite(const ChartSelection& chart);

/// Everything a song tile shows of its chart, decided from the game data and the player's state.
struct MusicPanelModel {
    PanelLocks locks;
    PanelBadges badges;
    bool favourite = false;
    bool matching = false;
    /// Among the charts of the player's best rating, with the player's class shown beside it.
    bool best = false;
    /// The player's class icon, shown with `best`; empty for a class that has none.
    std::optional<std::string> classIcon;
    DifficultyKind difficulty{};
    /// The level as the player reads it, 0 to 99.
    int level = 0;
    /// The generated-track music without a mix and the final-track music show "?" for their level.
    bool levelUnknown = false;
    std::string title;
    /// For a generated track, whose jackets are those of its sources.
    std::shared_ptr<const AutomaMusicData> track;
    /// The end of the week, in seconds, of a weekly music.
    std::optional<std::uint32_t> weeklyEnd;
};
/// The clear mark (0-5) and grade (0-10) of a tile: a generated track's from its own record, a chart's from the
/// best of its records (with the cross-link play's while that option is on).
struct PanelClear {
    int mark = 0;
    int grade = 0;

    bool operator==(const PanelClear&) const = default;
};
PanelClear DecidePanelClear(const ChartSelection& chart, bool crossLink);

/// The small icon of the player's class; empty for a class outside the ten that have one.
std::optional<std::string> GetClassIconName();

/// Empty for a music that the tables lack.
std::optional<MusicPanelModel> DecideMusicPanel(const ChartSelection& chart, bool restricted);

}  // namespace MusicSelect
