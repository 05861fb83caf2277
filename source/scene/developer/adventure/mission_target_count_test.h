#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/developer/console_word.h"
#include "scene/developer/test_page.h"

namespace PellinorTest {

/// "Pawlet Mission Target Count Test": switches the eleven music conditions of the adventure's missions on and off,
/// sets their values, and lists the player's available charts that satisfy the most of them. A title or artist text
/// is typed on the developer's console.
class MissionTargetCountTest final : public IPellinorTest {
public:
    struct ConditionItem {
        std::int32_t type = 0;   ///< A mission condition kind.
        std::int32_t count = 0;  ///< The values it can take; 0 for none.
        std::int32_t value = 0;
        std::string text;
        bool enabled = false;
    };

    struct ChartMatch {
        std::int32_t music = 0;
        std::int32_t difficulty = 0;
        std::int32_t matched = 0;
        std::vector<std::int32_t> types;  ///< In item order.
    };

    static constexpr int kShownMatches = 60;

    MissionTargetCountTest();
    explicit MissionTargetCountTest(developer::CConsoleWord console);

    void Init() override;
    bool Update() override;
    void Draw() override;

    /// The matches anew for the enabled items.
    void Recount();

    std::vector<ConditionItem>& Items() { return m_items; }
    const std::vector<ChartMatch>& Matches() const { return m_matches; }
    int GetHitCount() const { return m_hitCount; }
    int GetCursor() const { return m_cursor; }

    /// Larger matched first, then the higher difficulty, then the smaller music id.
    static bool MatchOrder(const ChartMatch& a, const ChartMatch& b);

private:
    bool IsTextItem() const;
    void StepValue(int step);

    std::vector<ConditionItem> m_items;
    int m_cursor = 0;
    std::vector<ChartMatch> m_matches;
    int m_hitCount = 0;
    developer::CConsoleWord m_console;
    int m_askedItem = 0;  ///< Whose text the console's word replaces.
};

}  // namespace PellinorTest
