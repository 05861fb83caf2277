#include "scene/test_menu/velmor_campaign_confirm_test_menu_scene.h"

#include <algorithm>

#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "host/ulm/card_manager.h"
#include "io/card.h"
#include "network/service/library_calls.h"
#include "network/service/trade_requests.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"
#include "qzio/api/card_reader.h"
#include "qzio/card/card_unit.h"
#include "qzio/hub/device_hub.h"
#include "scene/test_menu/campaign_page_parts.h"

namespace {

using Page = CVelmorCampaignConfirmTestMenuScene;
using Winner = gamedata::CampaignWinner;
using namespace test_menu;

constexpr int kPinDigits = 4;
constexpr int kTextY = 100;
constexpr int kDigitsY = 148;
constexpr int kQuestionY = 244;
constexpr int kChoices = 2;

void PrintCentred(int y, const std::string& text) {
    FontManager::PrintEx(TestMenuLayout::kCentreX, y, TestMenuColor::kNormal, FontManager::kGrowingFont,
                         TextAlign::kCenter, "%s", text.c_str());
}

const char* ResultText(Page::WinResult result) {
    switch (result) {
        case Page::WinResult::Won: return "当選しています"_sjis;
        case Page::WinResult::Exchanged: return "既に景品を交換済みです"_sjis;
        case Page::WinResult::PastDeadline: return "受け取り期限を過ぎています"_sjis;
        case Page::WinResult::NotWon: break;
    }
    return "当選していません"_sjis;
}

const char* NoPlayer() {
    return "プレーヤー情報を取得できませんでした。"_sjis;
}

}  // namespace

const Winner* CVelmorCampaignConfirmTestMenuScene::FindEntry(const std::vector<Winner>& winners,
                                                             const std::string& refId) {
    const auto found = std::ranges::find_if(winners, [&](const Winner& winner) {
        return winner.state != Winner::kInLottery && !refId.empty() && winner.refid == refId;
    });
    return found == winners.end() ? nullptr : &*found;
}

Page::WinResult CVelmorCampaignConfirmTestMenuScene::ResultOf(const Winner* entry) {
    if (!entry)
        return WinResult::NotWon;
    switch (entry->state) {
        case Winner::kWon: return WinResult::Won;
        case Winner::kExchanged: return WinResult::Exchanged;
        default: return WinResult::PastDeadline;
    }
}

bool CVelmorCampaignConfirmTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    m_pin.Create(kPinDigits);
    SetTitle("キャンペーン当選確認"_sjis);
    SetHelpLines(nullptr);
    m_message = nullptr;
    m_runner.Start(this, &Page::StateFuncLoad);
    return true;
}

void CVelmorCampaignConfirmTestMenuScene::OnDetach() {
    auto& hub = IO::GetDeviceHub();
    hub.GetCardUnit().ClearCard();
    hub.GetCardReader().StopRead();
    m_pin.Release();
    CBaseTestMenuScene::OnDetach();
}

void CVelmorCampaignConfirmTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    m_runner.Update();
    m_pin.Update();
    CBaseTestMenuScene::OnUpdate(childReturned, result);
}

void CVelmorCampaignConfirmTestMenuScene::FinishWith(const char* message) {
    SetHelpLines(nullptr);
    m_pin.SetVisible(false);
    m_message = message;
    m_runner.ChangeState(&Page::StateFuncMessage);
}

void CVelmorCampaignConfirmTestMenuScene::StateFuncMessage() {
    if (m_runner.GetFramesInState() >= kCampaignFailureFrames)
        Return();
}

void CVelmorCampaignConfirmTestMenuScene::StateFuncLoad() {
    if (m_runner.IsFirstFrameOfState())
        RequestCampaignData();
    switch (PollCampaignData()) {
        case CampaignPoll::Waiting: break;
        case CampaignPoll::Failed: FinishWith("情報を取得できませんでした。"_sjis); break;
        case CampaignPoll::Done: m_runner.ChangeState(&Page::StateFuncWaitCard); break;
    }
}

void CVelmorCampaignConfirmTestMenuScene::StateFuncWaitCard() {
    if (m_runner.IsFirstFrameOfState()) {
        SetHelpLines(kExitHelp);
        IO::GetDeviceHub().GetCardUnit().StartRead(false);
    }
    if (IsExecuteTriggered())
        Return(0);
    else if (IOUtility::IsCardInserted())
        m_runner.ChangeState(&Page::StateFuncReadCard);
}

void CVelmorCampaignConfirmTestMenuScene::StateFuncReadCard() {
    if (m_runner.IsFirstFrameOfState()) {
        m_cardNumber = IOUtility::GetCardNumber();
        if (ulm_cardmng_inquire(m_cardNumber, network::GetInsertedCardKind(), false) != UlmRequest::Started)
            FinishWith(NoPlayer());
        return;
    }
    UlmCardStatus status = UlmCardStatus::Unset;
    UlmCardInquiry inquiry;
    const UlmWait wait = ulm_cardmng_inquire_wait(status, inquiry);
    if (wait == UlmWait::Busy)
        return;
    if (wait != UlmWait::Done || status != UlmCardStatus::Ok)
        FinishWith(NoPlayer());
    else
        m_runner.ChangeState(&Page::StateFuncEnterPin);
}

void CVelmorCampaignConfirmTestMenuScene::StateFuncEnterPin() {
    if (m_runner.IsFirstFrameOfState()) {
        SetHelpLines(kExitHelp);
        m_pin.Commit();
        m_pin.SetVisible(true);
    }
    if (IsExecuteTriggered()) {
        Return();
    } else if (m_pin.IsFull()) {
        m_pin.SetVisible(false);
        m_runner.ChangeState(&Page::StateFuncLogin);
    }
}

void CVelmorCampaignConfirmTestMenuScene::StateFuncLogin() {
    if (m_runner.IsFirstFrameOfState()) {
        SetHelpLines(nullptr);
        if (ulm_cardmng_playerlogin(m_pin.GetEntry()) != UlmRequest::Started)
            FinishWith(NoPlayer());
        return;
    }
    UlmCardStatus status = UlmCardStatus::Unset;
    const UlmWait wait = ulm_cardmng_playerlogin_wait(status);
    if (wait == UlmWait::Busy)
        return;
    if (wait != UlmWait::Done)
        FinishWith(NoPlayer());
    else if (status != UlmCardStatus::Ok)
        FinishWith("暗証番号が違います。"_sjis);
    else
        m_runner.ChangeState(&Page::StateFuncShowWin);
}

void CVelmorCampaignConfirmTestMenuScene::StateFuncShowWin() {
    using namespace TestMenuKey;
    if (m_runner.IsFirstFrameOfState()) {
        m_result = ResultOf(FindEntry(gamedata::GameData<CCommonGameData>().campaignWinners, ulm_cardmng_get_refid()));
        m_choice = 0;
        SetHelpLines(m_result == WinResult::Won ? kActionHelp : kExitHelp);
    }
    if (m_result != WinResult::Won) {
        if (IsExecuteTriggered())
            Return();
        return;
    }
    if (TestMenuKeyRepeat & (KEY_BT_A | KEY_BT_B | KEY_TEST))
        m_choice = (m_choice + 1) % kChoices;
    else if (IsExecuteTriggered() && m_choice == 0)
        m_runner.ChangeState(&Page::StateFuncExchange);
    else if (IsExecuteTriggered())
        Return();
}

std::optional<network::CampaignRecord> CVelmorCampaignConfirmTestMenuScene::ExchangeOf(const Winner* entry) {
    if (!entry || entry->state != Winner::kWon)
        return std::nullopt;
    network::CampaignRecord record;
    record.id = static_cast<std::int32_t>(entry->entry_id);
    record.before = Winner::kWon;
    record.after = Winner::kExchanged;
    return record;
}

bool CVelmorCampaignConfirmTestMenuScene::SendExchange() {
    const std::optional<network::CampaignRecord> record =
        ExchangeOf(FindEntry(gamedata::GameData<CCommonGameData>().campaignWinners, ulm_cardmng_get_refid()));
    return record && SendCampaignSave(*record);
}

void CVelmorCampaignConfirmTestMenuScene::StateFuncExchange() {
    switch (m_runner.GetStep<ExchangeStep>()) {
        case ExchangeStep::Send:
            if (m_runner.IsFirstFrameOfStep()) {
                SetHelpLines(nullptr);
                if (!SendExchange())
                    m_runner.ChangeStep(ExchangeStep::Failed);
                return;
            }
            switch (PollCampaignSave()) {
                case CampaignPoll::Waiting: break;
                case CampaignPoll::Done: m_runner.ChangeStep(ExchangeStep::Done); break;
                case CampaignPoll::Failed: m_runner.ChangeStep(ExchangeStep::Failed); break;
            }
            return;
        case ExchangeStep::Done:
        case ExchangeStep::Failed:
            if (m_runner.IsFirstFrameOfStep())
                SetHelpLines(kExitHelp);
            if (IsExecuteTriggered())
                Return();
            return;
    }
}

void CVelmorCampaignConfirmTestMenuScene::DrawCardText(WinResult result) const {
    const std::string& card = m_cardNumber;
    PrintCentred(kTextY, FormatString("%s\n\n%.4s %.4s %.4s %.4s\n\n%s%s%s",
                                      "このorbinet passのカードナンバー(ユーザーコード)"_sjis, card.c_str(),
                                      card.size() > 4 ? card.c_str() + 4 : "", card.size() > 8 ? card.c_str() + 8 : "",
                                      card.size() > 12 ? card.c_str() + 12 : "", "このorbinet passは"_sjis,
                                      ResultText(result), "。"_sjis));
}

void CVelmorCampaignConfirmTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    if (m_runner.Is(&Page::StateFuncMessage)) {
        DrawTestMenuMessage(m_message, TestMenuColor::kNormal);
    } else if (m_runner.Is(&Page::StateFuncLoad)) {
        DrawCampaignProgress(m_runner.GetFramesInState());
    } else if (m_runner.Is(&Page::StateFuncWaitCard)) {
        int counts[Winner::kInvalid + 1] = {};
        for (const Winner& winner : gamedata::GameData<CCommonGameData>().campaignWinners)
            ++counts[std::min(winner.state, Winner::kInvalid)];
        PrintCentred(kTextY, FormatString("%s%d%s%d%s%d%s%d%s", "抽選中: "_sjis, counts[0], "件, 当選済: "_sjis,
                                          counts[1], "件, 交換済: "_sjis, counts[2], "件, 無効: "_sjis, counts[3],
                                          "件\n\n当選したorbinet passを読み取り部分にあててください"_sjis));
    } else if (m_runner.Is(&Page::StateFuncReadCard)) {
        DrawProgressText(m_runner.GetFramesInState(), "カード情報読み取り中"_sjis);
    } else if (m_runner.Is(&Page::StateFuncEnterPin)) {
        PrintCentred(kTextY, "暗証番号を入力してください"_sjis);
        DrawDigitBoxes(kDigitsY, m_pin.GetLength(), kPinDigits, false);
    } else if (m_runner.Is(&Page::StateFuncLogin)) {
        DrawProgressText(m_runner.GetFramesInState(), "確認しています"_sjis);
    } else if (m_runner.Is(&Page::StateFuncShowWin)) {
        DrawCardText(m_result);
        if (m_result == WinResult::Won) {
            const auto color = [&](int choice) { return m_choice == choice ? "FF0000FF" : "FFFFFFFF"; };
            PrintCentred(kQuestionY, FormatString("%s<color=%s>%s</color> / <color=%s>%s</color>",
                                                  "<color=FF0000FF>景品を交換しますか？</color>\n\n"_sjis, color(0),
                                                  "交換する"_sjis, color(1), "交換しない"_sjis));
        }
    } else if (m_runner.Is(&Page::StateFuncExchange)) {
        DrawCardText(WinResult::Won);
        switch (m_runner.GetStep<ExchangeStep>()) {
            case ExchangeStep::Send: DrawProgressText(m_runner.GetFramesInState(), "通信中"_sjis, kQuestionY); break;
            case ExchangeStep::Done:
                PrintCentred(kQuestionY, FormatString("<color=FF0000FF>%s</color>",
                                                      "当選を確定しました。景品をお渡ししてください。"_sjis));
                break;
            case ExchangeStep::Failed:
                PrintCentred(kQuestionY, FormatString("<color=FF0000FF>%s</color>",
                                                      "通信に失敗しました。もう一度やり直してください。"_sjis));
                break;
        }
    }
}
