#pragma once

#include <string>
#include <vector>

#include "host/zel/time.h"
#include "scene/developer/adventure/menu_rows.h"
#include "scene/developer/test_page.h"

namespace PellinorTest {

/// "Pawlet Adventure User Data Test": the player's adventure data for the current map, changed with the event's
/// own operations by the row under the cursor, with the operand set by the arrow keys.
class PawAdvUserDataTest final : public IPellinorTest {
public:
    PawAdvUserDataTest();

    void Init() override;
    bool Update() override;
    void Draw() override;

    void SetParam(int param) { m_param = param; }
    void SetCursor(int cursor) { m_cursor = cursor; }
    /// What START does on the row under the cursor, then the values anew.
    void Act();
    int GetCurrentMap() const { return m_currentMap; }
    const std::string& GetUnlockedText() const { return m_unlockedText; }
    /// The lines on the right.
    std::string BuildDataText() const;

private:
    void Refresh();

    std::vector<MenuRow> m_rows;
    int m_cursor = 0;
    int m_param = 0;
    bool m_firstPlay = false;
    std::vector<int> m_unlockedIds;
    std::string m_unlockedText;
    int m_currentMap = 0;
    std::string m_mapName;
    ZelDate m_distributionDate;
    std::vector<int> m_prerequisiteIds;
    std::string m_prerequisiteText;
    int m_currentSquare = 0;
    int m_goalSquare = 0;
    int m_playCount = 0;
    bool m_unlocked = false;
    bool m_cleared = false;
    ZelDate m_lastConfirmed;
    bool m_allRewards = false;
    std::string m_missionText;
    int m_missionsAchieved = 0;
};

}  // namespace PellinorTest
