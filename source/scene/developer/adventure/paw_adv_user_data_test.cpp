/*
 * Shows the player's adventure data for the current map and changes it by hand. One number,
 * m_param, serves as the operand of the rows that need one. START runs Act, which writes through
 * the adventure and player-parameter functions and ends in Refresh; Refresh reads everything back
 * into members, and Draw formats only those. Act itself works on the m_currentMap of the last
 * Refresh, so the two have to stay paired.
 */
#include "scene/developer/adventure/paw_adv_user_data_test.h"

#include <algorithm>

#include "gamedata/adventure/map_data.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "scene/developer/page_controls.h"

namespace PellinorTest {

namespace {

// The last five rows belong to the missions, which makes 9 rows in all, in the order of the
// constructor's texts.
enum Row { kSetMap, kAdvance, kUnlock, kConfirmNow, kFirstMission, kRowCount = kFirstMission + 5 };

constexpr int kRowX = 30;
constexpr int kRowY = 90;
constexpr int kRowStep = 25;
constexpr int kParamX = 330;
constexpr int kTextX = 600;
constexpr int kMillisecondsPerSecond = 1000;
constexpr int kYearBase = 1900;

// A space follows each id, the last one too: 3 and 7 give "{3 7 }", and an empty list gives "{}".
std::string FormatIds(const std::vector<int>& ids) {
    std::string text = "{";
    for (const int id : ids)
        text += FormatString("%d ", id);
    return text + "}";
}

}  // namespace

PawAdvUserDataTest::PawAdvUserDataTest()
    : m_rows(MakeMenuRows({"現在マップID変える"_sjis, "マス進める"_sjis, "クリア状況に応じたマップを解禁する"_sjis,
                           "最終確認日時更新する"_sjis, "１つめのミッションクリア回数足す"_sjis,
                           "２つめのミッションクリア回数足す"_sjis, "３つめのミッションクリア回数足す"_sjis,
                           "４つめのミッションクリア回数足す"_sjis, "５つめのミッションクリア回数足す"_sjis})) {}

// The active maps are built before the first Refresh reads any map data.
void PawAdvUserDataTest::Init() {
    PawletAdventure::BuildActiveMaps();
    Refresh();
}

bool PawAdvUserDataTest::Update() {
    // START comes before the cursor and the arrows, so it uses the row and the number that were on
    // screen when it was pressed.
    if (developer::IsStartTriggered())
        Act();
    if (const int step = developer::CursorStep())
        m_cursor = std::clamp(m_cursor + step, 0, kRowCount - 1);
    // The number is not limited here and can go below 0; rows that cannot take every value check
    // it in Act.
    m_param += developer::ArrowStep();
    return developer::IsBackCombination();
}

void PawAdvUserDataTest::Act() {
    switch (m_cursor) {
        case kSetMap:
            // kNoMap is let through as well as the map ids up to kMapCount - 1; any other number
            // leaves the current map unchanged.
            if (m_param >= PawletAdventure::kNoMap && m_param < PawletAdventure::kMapCount)
                PawletAdventure::SetCurrentMapId(m_param);
            break;
        case kAdvance:
            // A negative operand would wrap to a huge number of squares and put the player on the goal.
            PawletAdventure::AdvanceMapProgress(m_currentMap, static_cast<std::uint32_t>(std::max(0, m_param)));
            // The play is counted even when the number is 0 or less and the map advances by no
            // squares.
            PawletAdventure::CountMapPlay(m_currentMap);
            break;
        // The returned ids are kept, so the page goes on showing the last unlock through later
        // actions.
        case kUnlock: m_unlockedIds = PawletAdventure::UnlockMaps(); break;
        case kConfirmNow:
            gamedata::SetPlayerParam(
                gamedata::Param::AdventureLastCheckTime,
                static_cast<std::int32_t>(zel_time_now_msec(ZelClock::Utc) / kMillisecondsPerSecond));
            break;
        // The mission rows share this case, with the slot taken from the row: cursor 6 minus
        // kFirstMission, which is 4, gives slot 2, the third mission.
        default: PawletAdventure::AddMissionProgress(m_currentMap, m_cursor - kFirstMission, m_param); break;
    }
    Refresh();
}

void PawAdvUserDataTest::Refresh() {
    using namespace PawletAdventure;
    m_firstPlay = IsFirstPlay();
    m_unlockedText = FormatIds(m_unlockedIds);
    // Read before everything that depends on the map, since the lookups below take m_currentMap as
    // their key.
    m_currentMap = gamedata::GetPlayerParam(gamedata::Param::AdventureCurrentMap);
    const auto& maps = MapTable();
    const auto map = maps.find(m_currentMap);
    // A current map that is not in the table, such as none at all, gets an empty name.
    m_mapName = map != maps.end() ? map->second.name : std::string();
    m_distributionDate = zel_time_to_date(GetMapDistributionTime(m_currentMap));
    if (map != maps.end())
        m_prerequisiteIds = map->second.prerequisiteMapIds;
    m_prerequisiteText = FormatIds(m_prerequisiteIds);
    m_currentSquare = GetMapPosition(m_currentMap);
    m_goalSquare = GetGoalMasu(m_currentMap);
    // The play count's parameter is derived from the map id, so it is asked for only when the id
    // is a real map; otherwise the count is 0.
    const bool isMap = m_currentMap >= 0 && m_currentMap < kMapCount;
    m_playCount = isMap ? gamedata::GetPlayerParam(gamedata::Param::AdventureMapPlayCount(m_currentMap)) : 0;
    m_unlocked = IsMapUnlocked(m_currentMap);
    m_cleared = isMap && GetMapGoalCount(m_currentMap) > 0;
    m_lastConfirmed = zel_time_to_date(gamedata::GetPlayerParam(gamedata::Param::AdventureLastCheckTime));
    m_allRewards = AreAllRewardsOwned(m_currentMap);
    const std::vector<Mission>& missions = GetMapMissionList(m_currentMap);
    m_missionText.clear();
    for (int slot = 0; slot < kMissionSlotCount; ++slot) {
        // A map may have fewer missions than slots; a slot beyond the list shows a target of 0
        // instead of reading past its end.
        const int target = slot < static_cast<int>(missions.size()) ? missions[slot].targetCount : 0;
        m_missionText += FormatString("ミッションINDEX %d : %d / %d [br:10]"_sjis, slot,
                                      GetMissionProgress(m_currentMap, slot), target);
    }
    m_missionsAchieved = CountClearedMissions(m_currentMap);
}

std::string PawAdvUserDataTest::BuildDataText() const {
    std::string text = FormatString("PAWアド初回プレー？ %d [br:10]"_sjis, m_firstPlay ? 1 : 0);
    text += FormatString("最後に解禁されたマップID = %s [br:10]"_sjis, m_unlockedText.c_str());
    text += FormatString("current mapID = %d [br:10]", m_currentMap);
    text += FormatString("マップ名 = %s [br:10]"_sjis, m_mapName.c_str());
    // The year is stored as years since 1900 and the month from 0, while the day is shown as it
    // is: year 120, month 3, day 5 prints as 2020, 4, 5.
    const ZelDate& distributed = m_distributionDate;
    text += FormatString("マップ配信日時 = %d年%d月%d日 [br:10]"_sjis, distributed.year + kYearBase,
                         distributed.month + 1, distributed.day);
    text += FormatString("前提解禁条件マップID = %s [br:10]"_sjis, m_prerequisiteText.c_str());
    text += FormatString("現在マス = %d [br:10]"_sjis, m_currentSquare);
    text += FormatString("ゴールマス = %d [br:10]"_sjis, m_goalSquare);
    text += FormatString("マッププレー回数 = %d [br:10]"_sjis, m_playCount);
    text += FormatString("解禁済み？ %d [br:10]"_sjis, m_unlocked ? 1 : 0);
    const ZelDate& confirmed = m_lastConfirmed;
    text += FormatString("最終確認日時 = %d年%d月%d日 [br:10]"_sjis, confirmed.year + kYearBase, confirmed.month + 1,
                         confirmed.day);
    text += FormatString("クリア済み？ %d [br:10]"_sjis, m_cleared ? 1 : 0);
    text += FormatString("全報酬獲得済み？ %d [br:10]"_sjis, m_allRewards ? 1 : 0);
    text += m_missionText;
    text += FormatString("ミッション達成数 %d [br:10]"_sjis, m_missionsAchieved);
    return text;
}

void PawAdvUserDataTest::Draw() {
    developer::DrawBackHelp();
    developer::DrawPageTextF(kParamX, kRowY, "PARAM : %d", m_param);
    for (const MenuRow& row : m_rows)
        developer::DrawPageText(kRowX, kRowY + kRowStep * row.id, FormatMenuRow(row, row.id == m_cursor).c_str());
    developer::DrawPageText(kTextX, kRowY, BuildDataText().c_str());
}

}  // namespace PellinorTest
