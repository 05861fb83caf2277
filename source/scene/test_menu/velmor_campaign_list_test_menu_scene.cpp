/*
 * Shows the prizes of a campaign page by page and lets the operator raise or lower their number
 * before saving. StateFuncLoad fetches the data and resets the pending change, StateFuncList edits
 * it, and the save and exit states ask first and may end in StateFuncMessage, which either leaves
 * the scene or loads again. m_change is only a difference to the service's list: Rebuild derives
 * m_records from both, so it has to run after an edit and before the next draw.
 */
#include "scene/test_menu/velmor_campaign_list_test_menu_scene.h"

#include <algorithm>
#include <array>

#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "io/input.h"
#include "network/service/trade_requests.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"
#include "scene/test_menu/campaign_page_parts.h"

namespace {

using Page = CVelmorCampaignListTestMenuScene;
using Winner = gamedata::CampaignWinner;
using namespace test_menu;

constexpr int kLeftX = 100;
constexpr int kCountX = 250;
constexpr int kTopY = 100;
constexpr int kNoticeY = 124;
constexpr int kSaveY = 172;
constexpr int kExitY = 196;
constexpr int kListHeadingY = 244;
constexpr int kRecordsY = 268;
constexpr int kRecordHeight = 24;
constexpr int kPageY = 1276;
constexpr int kStates = 4;
const char* const kUnsetCardNumber = "0000000000000000";

// Colours as text for the color tags inside the formatted strings, as red, green, blue and alpha
// pairs. kHidden has an alpha of zero, so its text stays in the line but is not seen.
constexpr const char* kRed = "FF0000FF";
constexpr const char* kWhite = "FFFFFFFF";
constexpr const char* kGreen = "00FF00FF";
constexpr const char* kHidden = "00000000";

// The nullptr ends the list, as SetHelpLines gets no length.
const char* const kStockHelp[] = {"A/B BUTTON = SELECT ITEM", "C/D BUTTON = CHANGE VALUE", "TEST BUTTON = SELECT ITEM",
                                  nullptr};
const char* const kPagedStockHelp[] = {"A/B BUTTON = SELECT ITEM", "C/D BUTTON = CHANGE VALUE",
                                       "FX-L/FX-R = PREV/NEXT PAGE", "TEST BUTTON = SELECT ITEM", nullptr};

/// An unknown state counts as invalid.
std::uint32_t KnownState(std::uint32_t state) {
    // StateText and m_counts are indexed with this result, so both need an entry for each state
    // below kStates. A state of 7, for instance, becomes kInvalid.
    return state < kStates ? state : Winner::kInvalid;
}

const char* StateText(std::uint32_t state) {
    static const std::array<const char*, kStates> kTexts = {"在庫有り"_sjis, "交換待ち"_sjis, "交換済み"_sjis,
                                                            "  無効  "_sjis};
    return kTexts[KnownState(state)];
}

void Print(int x, int y, const QZ2D::ColorF& color, const std::string& text) {
    // The text goes through "%s", so a percent sign in it is not taken as a format.
    FontManager::PrintEx(x, y, color, FontManager::kGrowingFont, TextAlign::kLeft, "%s", text.c_str());
}

QZ2D::ColorF CursorColor(bool chosen) {
    return chosen ? TestMenuColor::kCursor : TestMenuColor::kNormal;
}

}  // namespace

std::vector<Page::Record> CVelmorCampaignListTestMenuScene::BuildRecords(const std::vector<Winner>& winners,
                                                                         int change) {
    std::vector<Record> records;
    for (std::size_t index = 0; index < winners.size(); ++index) {
        const Winner& winner = winners[index];
        // KnownState folds states out of range into kInvalid, so the invalid flag is what still
        // tells them apart. DrawList prints flagged records in red.
        records.push_back({.number = static_cast<int>(index),
                           .state = KnownState(winner.state),
                           .cardNumber = winner.cardNumber,
                           .time = winner.time,
                           .invalid = winner.state >= kStates});
    }
    // A negative change cuts records off the end: 10 prizes with a change of -3 leave the first 7.
    // The floor at 0 keeps a larger cut from wrapping round in the conversion to size_t.
    if (change < 0) {
        records.resize(static_cast<std::size_t>(std::max(0, static_cast<int>(records.size()) + change)));
        return records;
    }
    // Placeholders carry the numbering on: 10 prizes and a change of 2 give the numbers 10 and 11.
    // Their time stays 0, which DrawList hides.
    for (int added = 0; added < change; ++added) {
        records.push_back({.number = static_cast<int>(records.size()),
                           .state = Winner::kInLottery,
                           .cardNumber = kUnsetCardNumber,
                           .added = true});
    }
    return records;
}

int CVelmorCampaignListTestMenuScene::StepChange(int change, int step, int inStock, int entries) {
    // With 60 entries, 20 of them in stock, the change stays between -20 and 40. A step past
    // either end leaves it at that end.
    return std::clamp(change + step, -inStock, kMostPrizes - entries);
}

bool CVelmorCampaignListTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("キャンペーン在庫状況"_sjis);
    SetHelpLines(nullptr);
    m_records.clear();
    m_message = nullptr;
    m_runner.Start(this, &Page::StateFuncLoad);
    return true;
}

void CVelmorCampaignListTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    m_runner.Update();
    CBaseTestMenuScene::OnUpdate(childReturned, result);
}

void CVelmorCampaignListTestMenuScene::FinishWith(const char* message, std::uint32_t frames, bool reload) {
    SetHelpLines(nullptr);
    // Only the pointer is kept, so the text must stay valid until the message state ends.
    m_message = message;
    m_messageFrames = frames;
    m_reloadAfterMessage = reload;
    m_runner.ChangeState(&Page::StateFuncMessage);
}

void CVelmorCampaignListTestMenuScene::StateFuncMessage() {
    if (m_runner.GetFramesInState() < m_messageFrames)
        return;
    if (m_reloadAfterMessage)
        m_runner.ChangeState(&Page::StateFuncLoad);
    else
        Return();
}

void CVelmorCampaignListTestMenuScene::StateFuncLoad() {
    if (m_runner.IsFirstFrameOfState()) {
        SetHelpLines(nullptr);
        RequestCampaignData();
    }
    // Polling starts in the same frame as the request; while it waits, the state simply runs again
    // in the next frame.
    switch (PollCampaignData()) {
        case CampaignPoll::Waiting: return;
        case CampaignPoll::Failed:
            FinishWith("情報を取得できませんでした。"_sjis, kCampaignFailureFrames, false);
            return;
        case CampaignPoll::Done: break;
    }
    // Fresh data already contains a change that was saved, so keeping the old one here would count
    // it twice.
    m_change = 0;
    // The counts are summed up below and this state runs again after a save, so they have to start
    // from zero.
    std::ranges::fill(m_counts, 0);
    for (const Winner& winner : gamedata::GameData<CCommonGameData>().campaignWinners)
        ++m_counts[KnownState(winner.state)];
    m_page = 0;
    Rebuild();
    m_runner.ChangeState(&Page::StateFuncList);
}

void CVelmorCampaignListTestMenuScene::Rebuild() {
    m_records = BuildRecords(gamedata::GameData<CCommonGameData>().campaignWinners, m_change);
    // Pages count from zero: 40 records give a last page of 0, 41 give 1.
    m_lastPage = m_records.empty() ? 0 : (static_cast<int>(m_records.size()) - 1) / kLinesPerPage;
    // Lowering the number can remove the page being shown, so the page moves back to the last one
    // left.
    m_page = std::min(m_page, m_lastPage);
}

void CVelmorCampaignListTestMenuScene::UpdateHelp() {
    if (m_cursor == kStockRow)
        SetHelpLines(PageCount() > 1 ? kPagedStockHelp : kStockHelp);
    else
        SetHelpLines(kActionHelp);
}

void CVelmorCampaignListTestMenuScene::StateFuncList() {
    using namespace TestMenuKey;
    if (m_runner.IsFirstFrameOfState())
        UpdateHelp();
    // One branch runs per frame, and confirming SAVE or EXIT comes before moving the cursor.
    if (IsExecuteTriggered() && m_cursor == kSaveRow) {
        m_runner.ChangeState(&Page::StateFuncSaveStock);
    } else if (IsExecuteTriggered() && m_cursor == kExitRow) {
        m_runner.ChangeState(&Page::StateFuncAskExit);
    } else if (TestMenuKeyRepeat & (KEY_BT_A | KEY_BT_B | KEY_TEST)) {
        // Adding kCursorCount - 1 moves one row up without a negative remainder: from row 0, (0 +
        // 2) % 3 gives row 2.
        const int step = (TestMenuKeyRepeat & KEY_BT_A) ? kCursorCount - 1 : 1;
        m_cursor = (m_cursor + step) % kCursorCount;
        UpdateHelp();
    } else if (PageCount() > 1 &&
               (IOUtility::IsTriggered(IO::Switch::FxL) || IOUtility::IsTriggered(IO::Switch::FxR))) {
        // FX-L wraps in the same way: with 3 pages it goes from page 0 to page 2.
        const int step = IOUtility::IsTriggered(IO::Switch::FxL) ? PageCount() - 1 : 1;
        m_page = (m_page + step) % PageCount();
    } else if (m_cursor == kStockRow && (TestMenuKeyTrigger & (KEY_BT_C | KEY_BT_D))) {
        // This is the number before the change, since StepChange applies the change itself.
        const int entries = static_cast<int>(gamedata::GameData<CCommonGameData>().campaignWinners.size());
        m_change =
            StepChange(m_change, (TestMenuKeyTrigger & KEY_BT_C) ? -1 : 1, m_counts[Winner::kInLottery], entries);
        Rebuild();
        // A step can take the list from one page to two or back, which changes the stock row's
        // help.
        UpdateHelp();
    }
}

void CVelmorCampaignListTestMenuScene::StateFuncSaveStock() {
    switch (m_runner.GetStep<SaveStep>()) {
        case SaveStep::Ask:
            // The prompt opens on the first frame of the step and its answer is read once it has
            // closed. Answering no returns to the list with m_change intact.
            if (m_runner.IsFirstFrameOfStep())
                OpenPrompt("在庫状況の変更を保存します。よろしいですか？"_sjis);
            else if (!IsPromptOpen())
                IsYesChosen() ? m_runner.ChangeStep(SaveStep::Send) : m_runner.ChangeState(&Page::StateFuncList);
            break;
        case SaveStep::Send:
            if (m_runner.IsFirstFrameOfStep()) {
                SetHelpLines(nullptr);
                network::CampaignRecord record;
                // The record carries the signed difference, not the new total: -2 stands for two
                // prizes fewer.
                record.num = m_change;
                // A request that could not be sent goes straight to Failed, without polling.
                if (!SendCampaignSave(record))
                    m_runner.ChangeStep(SaveStep::Failed);
                break;
            }
            switch (PollCampaignSave()) {
                case CampaignPoll::Waiting: break;
                case CampaignPoll::Done: m_runner.ChangeStep(SaveStep::Saved); break;
                case CampaignPoll::Failed: m_runner.ChangeStep(SaveStep::Failed); break;
            }
            break;
        case SaveStep::Saved:
            // Loading again replaces the placeholders with the service's own records.
            FinishWith("在庫状況の変更を保存しました"_sjis, TestMenuLayout::kMessageFrames, true);
            break;
        case SaveStep::Failed:
            FinishWith("在庫状況を更新できませんでした。"_sjis, kCampaignFailureFrames, false);
            break;
    }
}

void CVelmorCampaignListTestMenuScene::StateFuncAskExit() {
    if (m_runner.IsFirstFrameOfState()) {
        // Without a pending change nothing can be lost, so the scene closes without a prompt.
        if (m_change == 0)
            Return();
        else
            OpenPrompt("在庫状況の変更を保存せずに終了します。よろしいですか？ "_sjis);
        return;
    }
    if (IsPromptOpen())
        return;
    if (IsYesChosen())
        FinishWith("在庫状況の変更を保存しませんでした"_sjis, TestMenuLayout::kMessageFrames, false);
    else
        m_runner.ChangeState(&Page::StateFuncList);
}

void CVelmorCampaignListTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    if (m_runner.Is(&Page::StateFuncMessage)) {
        DrawTestMenuMessage(m_message, TestMenuColor::kNormal);
        return;
    }
    if (m_runner.Is(&Page::StateFuncLoad)) {
        DrawCampaignProgress(m_runner.GetFramesInState());
        return;
    }
    // Prompts and saving have no screen of their own, so the list stays visible during them.
    DrawList();
}

void CVelmorCampaignListTestMenuScene::DrawList() const {
    // m_counts holds the loaded numbers, so the pending change is added while drawing. With 20 in
    // stock, 5 won and a change of -3, the line shows 22 ( 5).
    const int waiting = m_counts[Winner::kWon];
    Print(kLeftX, kTopY, CursorColor(m_cursor == kStockRow), "在庫状況"_sjis);
    Print(kCountX, kTopY, TestMenuColor::kNormal,
          FormatString("%s<color=%s>%d ( %d)</color>", "在庫(内 当選分)　"_sjis, m_change != 0 ? kRed : kGreen,
                       m_counts[Winner::kInLottery] + m_change + waiting, waiting));
    FontManager::PrintEx(TestMenuLayout::kCentreX, kNoticeY, QZ2D::ColorF{1, 1, 0, 1}, FontManager::kGrowingFont,
                         TextAlign::kCenter, "%s", "※実際の在庫状況をご確認の上、在庫の個数を変更してください。"_sjis);
    Print(kLeftX, kSaveY, CursorColor(m_cursor == kSaveRow), "SAVE");
    Print(kLeftX, kExitY, CursorColor(m_cursor == kExitRow), "EXIT");
    Print(kLeftX, kListHeadingY, TestMenuColor::kNormal, "在庫状況"_sjis);
    const int first = m_page * kLinesPerPage;
    // The last page may be partly filled: 45 records on page 1 give the indices 40 to 44.
    const int last = std::min(first + kLinesPerPage, static_cast<int>(m_records.size()));
    for (int index = first; index < last; ++index) {
        const Record& record = m_records[static_cast<std::size_t>(index)];
        const bool flagged = record.added || record.invalid;
        const char* stateColor = flagged ? kRed : (record.state <= Winner::kWon ? kGreen : kWhite);
        // The row is counted from the top of the page; the fortieth lies at 268 + 24 * 39 = 1204,
        // above the page line at 1276.
        Print(kLeftX, kRecordsY + kRecordHeight * (index - first), TestMenuColor::kNormal,
              FormatString("%3d  <color=%s>%s</color>  %s  <color=%s>%s</color>", index + 1, stateColor,
                           StateText(record.invalid ? Winner::kInvalid : record.state),
                           GroupCardNumber(record.cardNumber).c_str(), record.time != 0 ? kWhite : kHidden,
                           FormatCampaignTime(record.time).c_str()));
    }
    if (PageCount() > 1) {
        FontManager::PrintEx(TestMenuLayout::kCentreX, kPageY, TestMenuColor::kNormal, FontManager::kGrowingFont,
                             TextAlign::kCenter, "<< PAGE %d / %d >", m_page + 1, PageCount());
    }
}
