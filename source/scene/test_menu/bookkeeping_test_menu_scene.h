#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "gamedata/settings/bookkeeping.h"
#include "platform/state_machine.h"
#include "scene/test_menu/test_menu_base.h"

/// "BOOKKEEPING": five pages of coin and play statistics, and a hidden menu that switches the counting on or off
/// and clears it.
class CBookkeepingTestMenuScene final : public CBaseTestMenuScene {
public:
    static constexpr int kShownDays = 7;
    static constexpr int kShownWeeks = 52;
    using Coins = std::optional<std::int64_t>;

    /// The coins of the last seven days before today on which the cabinet ran; none without such a day.
    struct LastDays {
        Coins total;
        Coins average;
    };
    static LastDays SumLastDays(const BookkeepingDayHistory& book);
    /// The coins of each week, Monday to Sunday, newest first from the latest Sunday before today (from today when
    /// there is none); none for a week on which the cabinet never ran.
    static std::array<Coins, kShownWeeks> SumLastWeeks(const BookkeepingDayHistory& book);
    /// The total active time with the period that runs now.
    static std::uint32_t GetActiveSeconds(const BookkeepingBlock& book, std::uint32_t now);
    /// New plays and continued ones.
    static std::uint32_t GetPlayCount(const gamedata::BookkeepingTotals& totals);
    /// 0 before the first play.
    static std::uint32_t GetAveragePlaySeconds(const gamedata::BookkeepingTotals& totals);
    /// "%4uH%02uM%02uS" and "%02uM%02uS".
    static std::string FormatHours(std::uint32_t seconds);
    static std::string FormatMinutes(std::uint32_t seconds);

private:
    enum class View { Data, Submenu, Clear };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncDataView();
    void StateFuncSubmenu();
    void StateFuncClearAllData();

    void ShowPage(int page);
    void OpenSubmenu();
    void ClearData();
    void DrawLastDays() const;
    void DrawLastWeeks() const;
    void DrawSlots(bool hours) const;
    void DrawSummary() const;
    void DrawSubmenu() const;

    StateFuncRunner<CBookkeepingTestMenuScene> m_runner;
    BookkeepingBlock m_copy;
    bool m_enabled = false;
    View m_view = View::Data;
    int m_page = 0;
    int m_cursor = 0;
    const char* m_message = nullptr;
    const QZ2D::ColorF* m_messageColor = &test_menu::TestMenuColor::kNormal;
};
