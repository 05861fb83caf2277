#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/state_machine.h"
#include "scene/test_menu/test_menu_base.h"

namespace gamedata {
struct CampaignWinner;
}

/// "キャンペーン在庫状況": the prizes of the campaign, each with its state and winner, forty to a page; the operator
/// raises or lowers their number and saves the change with the service.
class CVelmorCampaignListTestMenuScene final : public CBaseTestMenuScene {
public:
    static constexpr int kMostPrizes = 100;
    static constexpr int kLinesPerPage = 40;

    struct Record {
        int number = 0;
        std::uint32_t state = 0;
        std::string cardNumber;
        std::uint32_t time = 0;
        bool added = false;
        bool invalid = false;
    };

    /// The service's prizes and, after them, the change: placeholders for added ones, fewer records for removed ones.
    static std::vector<Record> BuildRecords(const std::vector<gamedata::CampaignWinner>& winners, int change);
    /// The change after one step, within what is in stock and the most prizes.
    static int StepChange(int change, int step, int inStock, int entries);

private:
    enum class SaveStep { Ask, Send, Saved, Failed };
    enum Cursor : int { kStockRow, kSaveRow, kExitRow, kCursorCount };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncLoad();
    void StateFuncList();
    void StateFuncSaveStock();
    void StateFuncAskExit();
    void StateFuncMessage();

    void Rebuild();
    void UpdateHelp();
    int PageCount() const { return m_lastPage + 1; }
    /// Shows the text for so many frames, then returns or loads the list again.
    void FinishWith(const char* message, std::uint32_t frames, bool reload);

    void DrawList() const;

    StateFuncRunner<CVelmorCampaignListTestMenuScene> m_runner;
    std::vector<Record> m_records;
    int m_page = 0;
    int m_lastPage = 0;
    int m_cursor = kStockRow;
    int m_change = 0;
    int m_counts[4] = {};
    const char* m_message = nullptr;
    std::uint32_t m_messageFrames = 0;
    bool m_reloadAfterMessage = false;
};
