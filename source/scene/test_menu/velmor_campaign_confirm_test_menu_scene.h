#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/state_machine.h"
#include "scene/test_menu/input_password.h"
#include "scene/test_menu/test_menu_base.h"

namespace gamedata {
struct CampaignWinner;
}

namespace network {
struct CampaignRecord;
}

/// "キャンペーン当選確認": the winner holds the member card to the reader and types its PIN; when the card has won a
/// prize that is not exchanged yet, the operator records the exchange with the service and hands the prize over.
class CVelmorCampaignConfirmTestMenuScene final : public CBaseTestMenuScene {
public:
    enum class WinResult : int { NotWon = 1, Won = 2, Exchanged = 3, PastDeadline = 4 };

    /// The first prize of the card, among those drawn.
    static const gamedata::CampaignWinner* FindEntry(const std::vector<gamedata::CampaignWinner>& winners,
                                                     const std::string& refId);
    static WinResult ResultOf(const gamedata::CampaignWinner* entry);
    /// The change that records the prize as handed over: none unless it is won and not exchanged yet.
    static std::optional<network::CampaignRecord> ExchangeOf(const gamedata::CampaignWinner* entry);

private:
    enum class ExchangeStep { Send, Done, Failed };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncLoad();
    void StateFuncWaitCard();
    void StateFuncReadCard();
    void StateFuncEnterPin();
    void StateFuncLogin();
    void StateFuncShowWin();
    void StateFuncExchange();
    void StateFuncMessage();

    void FinishWith(const char* message);
    bool SendExchange();
    void DrawCardText(WinResult result) const;

    StateFuncRunner<CVelmorCampaignConfirmTestMenuScene> m_runner;
    CInputPassword m_pin;
    std::string m_cardNumber;
    WinResult m_result = WinResult::NotWon;
    int m_choice = 0;
    const char* m_message = nullptr;
};
