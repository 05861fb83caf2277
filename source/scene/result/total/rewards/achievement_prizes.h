#pragma once

#include <string>
#include <vector>

struct AchievementInfo;

namespace gamedata {

class AvailableCharts;

}  // namespace gamedata

// The prizes of the achievements that a credit earned, and what granting them gives. Main thread only.

struct AchievementPrize {
    enum class Kind { Blocks = 0, TitlePart = 1 };

    int id = 0;
    int trophy = 0;
    Kind kind = Kind::Blocks;
    int value = 0;  ///< PCB, or the id of a title part.
    int groupId = 0;
    std::string name;
};

namespace scene {

AchievementPrize MakeAchievementPrize(const AchievementInfo& info);

/// The achievements that the player has reached by the end of the credit and does not own yet. The player's tallies
/// are counted again first, so that what this credit added counts now rather than a credit later, over the charts
/// as they were made after the credit's last record.
std::vector<int> FindCreditAchievements(const gamedata::AvailableCharts& charts);

/// The prizes shown one by one, and those collected into one window.
class AchievementPrizes {
public:
    static constexpr int kPageSize = 5;
    static constexpr int kMostBulkLines = 20;

    /// A prize of a series whose later step is also in the list goes to the collected window, when that gathers
    /// at least four of at least ten.
    void SetPrizes(std::vector<AchievementPrize> prizes);
    /// Whether there is anything to show and to grant.
    bool HasPrizes() const { return !m_prizes.empty() || !m_bulk.empty(); }
    int GetPageSize() const;

    /// Grants every prize, of both lists, once; gives the PCB that they pay.
    int GrantAll();
    /// The text of a prize; granting adds its PCB to `blocks` and gives its title part.
    static std::string FormatPrize(const AchievementPrize& prize, int* blocks);

    const std::vector<AchievementPrize>& GetPrizes() const { return m_prizes; }
    const std::vector<AchievementPrize>& GetBulk() const { return m_bulk; }
    /// The title lines that the collected window has room for.
    int CountShownBulkLines() const;

private:
    std::vector<AchievementPrize> m_prizes;
    std::vector<AchievementPrize> m_bulk;
    bool m_granted = false;
};

}  // namespace scene
