/*
 * Turns achievements into prizes, splits them between single display and a collected window, and
 * grants them. SetPrizes must come first: it fills both lists and re-arms the grant that GrantAll
 * then performs once. FormatPrize serves display and granting alike, and its pointer argument
 * tells the two apart.
 */
#include "scene/result/total/rewards/achievement_prizes.h"

#include <algorithm>

#include "gamedata/catalog/achievements.h"
#include "gamedata/catalog/aka_name_game_data.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/rules/chart_counts.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/text/translations.h"
#include "platform/text/sjis.h"

namespace {

// Both limits must be met: 4 collected prizes out of 9 are still shown one by one.
constexpr std::size_t kLeastBulk = 4;
constexpr std::size_t kLeastForBulk = 10;

}  // namespace

namespace scene {

std::vector<int> FindCreditAchievements(const gamedata::AvailableCharts& charts) {
    // The tallies are counted over the charts as they are looked up once; the conditions then read the tallies,
    // and the charts only for what has none.
    UpdatePlayerStatistics(charts);
    std::vector<int> ids;
    for (const AchievementInfo* achievement :
         gamedata::FindNewAchievements(gamedata::ConditionSource::Tallies, 0, &charts))
        ids.push_back(achievement->id);
    return ids;
}

AchievementPrize MakeAchievementPrize(const AchievementInfo& info) {
    AchievementPrize prize;
    prize.id = info.id;
    prize.trophy = info.grade;
    // Every reward kind other than a title part becomes Blocks, so its value would be paid as PCB.
    prize.kind = info.rewardKind == AchievementInfo::Reward::TitlePart ? AchievementPrize::Kind::TitlePart
                                                                       : AchievementPrize::Kind::Blocks;
    prize.value = info.rewardValue;
    prize.groupId = info.previousId;
    prize.name = info.text;
    return prize;
}

void AchievementPrizes::SetPrizes(std::vector<AchievementPrize> prizes) {
    m_prizes = std::move(prizes);
    m_bulk.clear();
    m_granted = false;
    for (const AchievementPrize& prize : m_prizes) {
        // groupId holds the id of the previous step. With steps 1 (previous 1), 2 (previous 1) and
        // 3 (previous 2), only 2 is collected: 3 has no successor, and 1 names itself, which the
        // next check excludes.
        const bool followed =
            std::ranges::any_of(m_prizes, [&](const AchievementPrize& other) { return other.groupId == prize.id; });
        if (prize.id != prize.groupId && followed)
            m_bulk.push_back(prize);
    }
    // m_prizes is still the full list here, so the second limit counts all prizes. Clearing m_bulk
    // leaves every prize in the single list.
    if (m_bulk.size() < kLeastBulk || m_prizes.size() < kLeastForBulk) {
        m_bulk.clear();
        return;
    }
    for (const AchievementPrize& bulk : m_bulk) {
        // Each collected entry removes one match, so the two lists never share an entry and
        // GrantAll does not grant it twice.
        const auto found = std::ranges::find(m_prizes, bulk.id, &AchievementPrize::id);
        if (found != m_prizes.end())
            m_prizes.erase(found);
    }
}

int AchievementPrizes::GetPageSize() const {
    return std::min(static_cast<int>(m_prizes.size()), kPageSize);
}

std::string AchievementPrizes::FormatPrize(const AchievementPrize& prize, int* blocks) {
    switch (prize.kind) {
        case AchievementPrize::Kind::Blocks:
            // A null pointer means display only. When granting, the pointer must be given even for
            // a title part, whose bit is set only then although no PCB is added.
            if (blocks)
                *blocks += prize.value;
            return "[sz:20]" + std::to_string(prize.value) + "[sz:15] PCB";
        case AchievementPrize::Kind::TitlePart:
            if (blocks)
                SetPlayerParamBit(prize.value);
            return std::string("[sz:15]") + std::string(gamedata::TranslateText("アピール称号"_sjis)) +
                   "[f:12][c:FFFFFFFF][sz:18] : " + gamedata::GameData<CAkaNameGameData>().GetWord(prize.value);
    }
    return {};
}

int AchievementPrizes::GrantAll() {
    // A repeated call gives 0 rather than the earlier sum, so a caller that adds the result does
    // not pay twice.
    if (m_granted)
        return 0;
    m_granted = true;
    int blocks = 0;
    for (const AchievementPrize& prize : m_prizes)
        FormatPrize(prize, &blocks);
    for (const AchievementPrize& prize : m_bulk)
        FormatPrize(prize, &blocks);
    return blocks;
}

int AchievementPrizes::CountShownBulkLines() const {
    // Collected PCB prizes take no line here; 25 titles give 20.
    const auto titles = std::ranges::count(m_bulk, AchievementPrize::Kind::TitlePart, &AchievementPrize::kind);
    return std::min(static_cast<int>(titles), kMostBulkLines);
}

}  // namespace scene
