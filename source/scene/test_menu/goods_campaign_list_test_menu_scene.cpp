/*
 * Shows the stock of each campaign goods and lets the operator change it on a local copy before
 * sending the changes to the service. StateFuncLoad fetches the data and BuildRows turns it into
 * m_rows and the sorted m_stock; StateFuncList then edits both, and StateFuncSaveStock sends the
 * changed rows in one or more requests and loads everything again. StateFuncAskExit guards unsaved
 * changes, and FinishWith ends the page with a message. m_history holds pointers into m_stock, so
 * it has to be emptied or rebuilt whenever m_stock is replaced.
 */
#include "scene/test_menu/goods_campaign_list_test_menu_scene.h"

#include <algorithm>
#include <array>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "network/service/trade_requests.h"
#include "platform/files.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/packages/package_loading.h"
#include "scene/test_menu/campaign_page_parts.h"

namespace {

using Page = CGoodsCampaignListTestMenuScene;
using namespace test_menu;

constexpr int kPackageGroup = 5;
constexpr QZ2D::Priority kImagePriority = 0;
constexpr int kImageX = 540;
constexpr int kImageY = 180;

constexpr int kRowX = 90;
constexpr int kRowsY = 330;
constexpr int kRowHeight = 20;
constexpr int kCountX = 870;
constexpr int kInventoryX = 825;
constexpr int kInventoryY = 310;
/// SAVE, EXIT and the notice above them follow the goods at these distances.
constexpr int kNoticeGap = 350;
// Added to the height of all goods rows. With 3 goods the last one is at y 370, the notice at 410,
// SAVE at 430 and EXIT at 450.
constexpr int kSaveGap = 370;
constexpr int kExitGap = 390;

/// The history shows so many pieces below its heading, unless the goods take the room.
constexpr int kHistoryLines = 30;
constexpr int kHistoryY = 780;
constexpr int kRowsBeforeHistoryShrinks = 10;
constexpr int kHistoryRowOffset = 39;

/// The state texts of a piece, by its state; a state beyond them shows none.
constexpr int kStateCount = 5;
// Indexed by a piece's status, so the order matters: index 3 is kWaitingForExchange and index 4 is
// kRemoved. The last text brings its own red tag, which overrides the green that DrawHistory sets
// before it.
const std::array<const char*, kStateCount> kStateTexts = {"在庫有り"_sjis, "交換済み"_sjis, "　無効　"_sjis,
                                                          "交換待ち"_sjis, "　<color=ff0000ff>無効　"_sjis};

constexpr const char* kRed = "ff0000ff";
constexpr const char* kWhite = "ffffffff";
constexpr const char* kGreen = "00ff00ff";
// Fully transparent: the date of a piece without one is still printed, so the state text after it
// keeps its place.
constexpr const char* kHidden = "00000000";
constexpr int kWaitingForExchange = 3;
/// The flag of a goods whose waiting pieces are shown beside its stock.
constexpr std::uint32_t kShowsWinners = 1;

const char* const kGoodsHelp[] = {"A/B BUTTON = SELECT ITEM", "C/D BUTTON = CHANGE VALUE", "TEST BUTTON = SELECT ITEM",
                                  nullptr};
const char* const kScrollingGoodsHelp[] = {"A/B BUTTON = SELECT ITEM", "C/D BUTTON = CHANGE VALUE",
                                           "TEST BUTTON = SELECT ITEM", "VOL-L = LIST SCROLL", nullptr};

// Both ids have to match, so pieces with the same goods id but another factory id are not counted
// in.
bool IsOfGoods(const gamedata::FactoryStock& piece, const GoodsEntry& goods) {
    return piece.factory_id == goods.factory_id && piece.goods_id == static_cast<int>(goods.goods_id);
}

void Print(int x, int y, const std::string& text) {
    FontManager::PrintEx(x, y, TestMenuColor::kNormal, FontManager::kGrowingFont, TextAlign::kLeft, "%s", text.c_str());
}

}  // namespace

// Pieces with a positive goods id come first in rising order, the others go to the end. The sort
// is stable, so pieces of one goods keep the order in which they came: ids 3, 0, 1, 3 become 1, 3,
// 3, 0.
void CGoodsCampaignListTestMenuScene::SortStock(std::vector<gamedata::FactoryStock>& stock) {
    std::ranges::stable_sort(stock, [](const gamedata::FactoryStock& left, const gamedata::FactoryStock& right) {
        const bool leftListed = left.goods_id > 0;
        const bool rightListed = right.goods_id > 0;
        if (leftListed != rightListed)
            return leftListed;
        return leftListed && left.goods_id < right.goods_id;
    });
}

bool CGoodsCampaignListTestMenuScene::RemovePiece(Row& row, std::vector<gamedata::FactoryStock>& stock,
                                                  std::uint32_t now) {
    if (row.change > 0) {
        // An added piece exists only as a number in the row, so undoing it touches no entry of the
        // stock.
        --row.change;
        return true;
    }
    // Refuses once the removals use up the stock: with 2 in stock, change goes to -1 and -2, and
    // the third press is turned down.
    if (row.inStock <= -row.change)
        return false;
    const auto piece = std::ranges::find_if(stock, [&](const gamedata::FactoryStock& candidate) {
        return IsOfGoods(candidate, row.goods) && candidate.status == gamedata::FactoryStock::kInStock;
    });
    if (piece == stock.end())
        return false;
    piece->status = kRemoved;
    // A date other than 0 makes the history show when the piece was removed.
    piece->get_date = now;
    --row.change;
    return true;
}

bool CGoodsCampaignListTestMenuScene::AddPiece(Row& row, std::vector<gamedata::FactoryStock>& stock, int addedInAll) {
    // The total counts pieces in every state, exchanged ones too, so a goods with 50 pieces takes
    // no more even if few are in stock. The limit on additions applies only from a change of 0
    // upwards, so removed pieces can still be put back when it is reached.
    if (row.total + row.change >= kMostPieces || (addedInAll >= kMostAdded && row.change >= 0))
        return false;
    const auto piece = std::ranges::find_if(stock, [&](const gamedata::FactoryStock& candidate) {
        return IsOfGoods(candidate, row.goods) && candidate.status == kRemoved;
    });
    // With no removed piece to restore, the addition is kept in row.change alone and the history
    // gains no line.
    if (piece != stock.end()) {
        piece->status = gamedata::FactoryStock::kInStock;
        piece->get_date = 0;
    }
    ++row.change;
    return true;
}

bool CGoodsCampaignListTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("キャンペーン在庫確認"_sjis);
    SetHelpLines(nullptr);
    m_message = nullptr;
    m_runner.Start(this, &Page::StateFuncLoad);
    return true;
}

void CGoodsCampaignListTestMenuScene::OnDetach() {
    HideImage();
    m_rows.clear();
    m_history.clear();
    m_stock.clear();
    CBaseTestMenuScene::OnDetach();
}

void CGoodsCampaignListTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    m_runner.Update();
    CBaseTestMenuScene::OnUpdate(childReturned, result);
}

// Stores the pointer and not the text, so the text must stay valid until the message state ends.
void CGoodsCampaignListTestMenuScene::FinishWith(const char* message, std::uint32_t frames) {
    HideImage();
    SetHelpLines(nullptr);
    m_message = message;
    m_messageFrames = frames;
    m_runner.ChangeState(&Page::StateFuncMessage);
}

void CGoodsCampaignListTestMenuScene::StateFuncMessage() {
    if (m_runner.GetFramesInState() >= m_messageFrames)
        Return();
}

// Sends the request on the first frame and polls for the answer from then on. It is entered both
// on opening the page and after a save.
void CGoodsCampaignListTestMenuScene::StateFuncLoad() {
    if (m_runner.IsFirstFrameOfState()) {
        HideImage();
        SetHelpLines(nullptr);
        RequestCampaignData();
    }
    switch (PollCampaignData()) {
        case CampaignPoll::Waiting: return;
        case CampaignPoll::Failed: FinishWith("情報を取得できませんでした。"_sjis, kCampaignFailureFrames); return;
        case CampaignPoll::Done: break;
    }
    // With no goods to list the page closes without a message.
    if (!BuildRows()) {
        Return();
        return;
    }
    m_runner.ChangeState(&Page::StateFuncList);
}

bool CGoodsCampaignListTestMenuScene::BuildRows() {
    m_list = CGoodsDataList();
    m_rows.clear();
    // Emptied before m_stock is replaced below, because its pointers would dangle.
    m_history.clear();
    if (!m_list.Build() || m_list.GetGoods().empty())
        return false;
    // A copy, so edits stay on this page and are dropped if the operator leaves without saving.
    m_stock = gamedata::GameData<CCommonGameData>().factoryStock;
    SortStock(m_stock);
    for (const GoodsEntry& goods : m_list.GetGoods()) {
        Row row{.goods = goods, .includeReserve = m_list.IncludesReserve()};
        if (!goods.imageFile.empty() && platform::IsSafeRelativePath(goods.imageFolder))
            GraphicUtility::LoadIfsByPath(goods.imageFolder + "/" + goods.imageFile + ".ifs", kPackageGroup);
        for (const gamedata::FactoryStock& piece : m_stock) {
            if (!IsOfGoods(piece, goods))
                continue;
            // Counts the piece whatever its state; the two lines below pick out single states, so
            // total can exceed their sum.
            ++row.total;
            row.inStock += piece.status == gamedata::FactoryStock::kInStock ? 1 : 0;
            row.waiting += piece.status == kWaitingForExchange ? 1 : 0;
        }
        zel_log_misc("test_menu", "goods %u of factory %u: %d in stock, %d waiting", goods.goods_id,
                     static_cast<unsigned>(goods.factory_id), row.inStock, row.waiting);
        m_rows.push_back(std::move(row));
    }
    return !m_rows.empty();
}

void CGoodsCampaignListTestMenuScene::HideImage() {
    m_image.reset();
}

void CGoodsCampaignListTestMenuScene::ShowImage(const GoodsEntry& goods) {
    // The old image goes first, so a goods without a usable image shows none instead of its
    // predecessor's.
    HideImage();
    if (goods.imageFile.empty() || !platform::IsSafeRelativePath(goods.imageFolder) ||
        !platform::IsSafeRelativePath(goods.imageFile))
        return;
    m_image.reset(QZ2D::CreateSprite(goods.imageFile, kImagePriority));
    if (!m_image)
        return;
    // With the pivot in the middle, images of any size are centred on the same point.
    m_image->SetPivot(m_image->GetWidth() / 2, m_image->GetHeight() / 2);
    m_image->SetPosition(kImageX, kImageY);
}

// Moves the cursor and rebuilds all that depends on it: the count of additions, the image, the
// history and the help. It reads m_historyLines, which must be set before the first call.
void CGoodsCampaignListTestMenuScene::Select(int cursor) {
    m_cursor = cursor;
    m_addedInAll = 0;
    // Only additions count, removals do not offset them: changes of +3, -2 and +1 give 4.
    for (const Row& row : m_rows)
        m_addedInAll += std::max(row.change, 0);
    m_history.clear();
    // The two positions after the goods are SAVE and EXIT, which have no row, image or history.
    if (m_cursor >= std::ssize(m_rows)) {
        HideImage();
        SetHelpLines(kActionHelp);
        return;
    }
    const Row& row = m_rows[static_cast<std::size_t>(m_cursor)];
    ShowImage(row.goods);
    // Takes pointers and not copies, so a piece that C or D changes shows its new state in the
    // history at once.
    for (const gamedata::FactoryStock& piece : m_stock) {
        if (IsOfGoods(piece, row.goods))
            m_history.push_back(&piece);
    }
    SetHelpLines(std::ssize(m_history) > m_historyLines ? kScrollingGoodsHelp : kGoodsHelp);
}

void CGoodsCampaignListTestMenuScene::StateFuncList() {
    using namespace TestMenuKey;
    const int rows = static_cast<int>(m_rows.size());
    const int saveRow = rows;
    const int exitRow = rows + 1;
    // Also runs on coming back from a declined prompt: the cursor returns to the first goods,
    // while the changes in m_rows remain.
    if (m_runner.IsFirstFrameOfState()) {
        m_historyLines = kHistoryLines;
        m_historyY = kHistoryY;
        if (rows > kRowsBeforeHistoryShrinks) {
            // Each goods beyond 10 costs one history line and pushes the heading down by one row.
            // With 12 goods there are 28 lines and the heading is at (12 + 39) * 20 = 1020; the
            // last line stays at 1580 until, from 40 goods on, no lines are left.
            m_historyLines = std::max(kHistoryLines - (rows - kRowsBeforeHistoryShrinks), 0);
            m_historyY = (rows + kHistoryRowOffset) * kRowHeight;
        }
        Select(0);
    }
    if (IsExecuteTriggered() && m_cursor == saveRow) {
        m_runner.ChangeState(&Page::StateFuncSaveStock);
        return;
    }
    if (IsExecuteTriggered() && m_cursor == exitRow) {
        m_runner.ChangeState(&Page::StateFuncAskExit);
        return;
    }
    const int count = rows + 2;
    if (TestMenuKeyRepeat & KEY_BT_A) {
        // Adding count before the subtraction keeps the remainder from going negative: with 3
        // goods, count is 5 and a step up from 0 lands on 4, EXIT.
        Select((m_cursor + count - 1) % count);
        return;
    }
    if (TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST)) {
        Select((m_cursor + 1) % count);
        return;
    }
    // SAVE and EXIT have no value to change, and m_cursor would index past m_rows below.
    if (m_cursor >= rows)
        return;
    Row& row = m_rows[static_cast<std::size_t>(m_cursor)];
    if (TestMenuKeyTrigger & KEY_BT_C) {
        RemovePiece(row, m_stock, gamedata::GetCabinetTime());
    } else if ((TestMenuKeyTrigger & KEY_BT_D) && AddPiece(row, m_stock, m_addedInAll) && row.change > 0) {
        // Reached only if the change is positive after the step; going from -1 to 0 puts a piece
        // back and is no addition.
        ++m_addedInAll;
    }
    const int entries = static_cast<int>(m_history.size());
    if (entries > m_historyLines) {
        // The scroll belongs to the row, so each goods keeps its position when the cursor leaves
        // it. With 42 entries and 30 lines it runs from 0 to 12.
        row.scroll = std::clamp(row.scroll + IOUtility::GetKnobDelta(IO::Knob::Left), 0, entries - m_historyLines);
    }
}

// With 4 in stock, a change of -1 and 2 waiting, this gives 5 if the reserve is included, else 3.
int CGoodsCampaignListTestMenuScene::ShownStock(const Row& row) {
    return row.inStock + row.change + (row.includeReserve ? row.waiting : 0);
}

network::CampaignRecord CGoodsCampaignListTestMenuScene::TakeChanges(const std::vector<Row>& rows, std::size_t& from) {
    network::CampaignRecord record;
    std::size_t filled = 0;
    // Unchanged goods are passed over without using a slot. The loop stops as soon as the record
    // is full, so with 20 changed goods the first call takes 16 and the second, starting from the
    // same variable, the other 4.
    for (; from < rows.size() && filled < record.goods.size(); ++from) {
        const Row& row = rows[from];
        if (row.change != 0)
            record.goods[filled++] = {row.goods.factory_id, static_cast<std::int32_t>(row.goods.goods_id), row.change};
    }
    return record;
}

bool CGoodsCampaignListTestMenuScene::HasChangesFrom(const std::vector<Row>& rows, std::size_t from) {
    // The start is capped at the end of the rows, so a position past them gives an empty range and
    // false.
    return std::any_of(rows.begin() + static_cast<std::ptrdiff_t>(std::min(from, rows.size())), rows.end(),
                       [](const Row& row) { return row.change != 0; });
}

// Steps from the prompt to sending, repeats the sending while changed goods are left, then loads
// anew. A refusal returns to the list; a failure ends the page with a message.
void CGoodsCampaignListTestMenuScene::StateFuncSaveStock() {
    switch (m_runner.GetStep<SaveStep>()) {
        case SaveStep::Ask:
            if (m_runner.IsFirstFrameOfStep())
                OpenPrompt("グッズの在庫状況の変更を保存します。よろしいですか？"_sjis);
            else if (!IsPromptOpen() && IsYesChosen()) {
                // Each confirmed save starts again from the first goods.
                m_sendFrom = 0;
                m_runner.ChangeStep(SaveStep::Send);
            } else if (!IsPromptOpen())
                m_runner.ChangeState(&Page::StateFuncList);
            break;
        case SaveStep::Send:
            if (m_runner.IsFirstFrameOfStep()) {
                SetHelpLines(nullptr);
                // TakeChanges moves m_sendFrom on before the result is known. That loses nothing
                // on failure, as the page then closes and no later request depends on the
                // position.
                if (!SendCampaignSave(TakeChanges(m_rows, m_sendFrom)))
                    m_runner.ChangeStep(SaveStep::Failed);
                break;
            }
            switch (PollCampaignSave()) {
                case CampaignPoll::Waiting: break;
                case CampaignPoll::Done:
                    // The request holds 16 goods: further changed ones go in further requests.
                    m_runner.ChangeStep(HasChangesFrom(m_rows, m_sendFrom) ? SaveStep::SendMore : SaveStep::Reload);
                    break;
                case CampaignPoll::Failed: m_runner.ChangeStep(SaveStep::Failed); break;
            }
            break;
        // Passes through a step of its own so that Send is entered anew and its first frame issues
        // the next request.
        case SaveStep::SendMore: m_runner.ChangeStep(SaveStep::Send); break;
        // The rows are built again from the service's data with every change at 0, so changes
        // already sent are not sent twice.
        case SaveStep::Reload: m_runner.ChangeState(&Page::StateFuncLoad); break;
        case SaveStep::Failed: FinishWith("情報を更新できませんでした。"_sjis, kCampaignFailureFrames); break;
    }
}

void CGoodsCampaignListTestMenuScene::StateFuncAskExit() {
    if (m_runner.IsFirstFrameOfState()) {
        // Nothing to lose, so the page closes without a prompt.
        if (!HasChangesFrom(m_rows, 0)) {
            Return();
            return;
        }
        OpenPrompt("グッズの在庫状況の変更を保存せずに終了します。よろしいですか？ "_sjis);
        return;
    }
    if (IsPromptOpen())
        return;
    if (IsYesChosen())
        FinishWith("変更を保存しませんでした"_sjis, TestMenuLayout::kMessageFrames);
    else
        m_runner.ChangeState(&Page::StateFuncList);
}

void CGoodsCampaignListTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    if (m_runner.Is(&Page::StateFuncMessage)) {
        DrawTestMenuMessage(m_message, TestMenuColor::kNormal);
        return;
    }
    // During a save the progress is drawn together with the rows; during a load the rows are left
    // out, since they are about to be replaced.
    const bool sending = m_runner.Is(&Page::StateFuncSaveStock) && m_runner.GetStep<SaveStep>() == SaveStep::Send;
    if (m_runner.Is(&Page::StateFuncLoad) || sending) {
        DrawCampaignProgress(m_runner.GetFramesInState());
        if (m_runner.Is(&Page::StateFuncLoad))
            return;
    }
    if (!m_rows.empty())
        DrawRows();
}

void CGoodsCampaignListTestMenuScene::DrawRows() const {
    const int rows = static_cast<int>(m_rows.size());
    for (int index = 0; index < rows; ++index) {
        const Row& row = m_rows[static_cast<std::size_t>(index)];
        const int y = kRowsY + kRowHeight * index;
        Print(kRowX, y,
              FormatString("<color=%s>%s %s", index == m_cursor ? kRed : kWhite, row.goods.goodsIndex.c_str(),
                           row.goods.name.c_str()));
        // Red marks a changed count, even if the change is an addition.
        std::string count = FormatString("<color=%s>%2d", row.change != 0 ? kRed : kGreen, ShownStock(row));
        if (row.goods.reserve & kShowsWinners)
            count += FormatString("<color=%s>(%2d)", kGreen, row.waiting);
        Print(kCountX, y, count);
    }
    std::string notice;
    // At most one notice shows, and the order ranks them: winners waiting without stock come
    // first, then the limit on additions, then the limit of pieces for this goods.
    if (m_cursor < rows) {
        const Row& row = m_rows[static_cast<std::size_t>(m_cursor)];
        if (row.inStock + row.change <= 0 && row.waiting > 0)
            notice = "    <color=ffff00ff>※当選分の在庫が無い場合は営業担当までご連絡下さい。"_sjis;
        else if (row.change >= 0 && m_addedInAll >= kMostAdded)
            notice = "    <color=ffff00ff>※さらに在庫数を増やす場合は一度 SAVE を行って下さい。"_sjis;
        else if (row.total + row.change >= kMostPieces)
            notice = m_list.GetOverOrderText();
    }
    // The notice is part of the SAVE line, so it appears to the right of the word and not on a
    // line of its own.
    Print(kRowX, rows * kRowHeight + kSaveGap,
          FormatString("<color=%s>SAVE%s", m_cursor == rows ? kRed : kWhite, notice.c_str()));
    Print(kRowX, rows * kRowHeight + kExitGap, FormatString("<color=%s>EXIT", m_cursor == rows + 1 ? kRed : kWhite));
    FontManager::PrintEx(kInventoryX, kInventoryY, TestMenuColor::kDefault, FontManager::kGrowingFont, TextAlign::kLeft,
                         "%s", m_list.GetInventoryText().c_str());
    FontManager::PrintEx(TestMenuLayout::kCentreX, rows * kRowHeight + kNoticeGap, QZ2D::ColorF{1, 1, 0, 1},
                         FontManager::kGrowingFont, TextAlign::kCenter, "%s",
                         "※実際のグッズの在庫状況をご確認の上、在庫の個数を変更してください。"_sjis);
    if (m_cursor < rows)
        DrawHistory();
}

// Must be called only with the cursor on a goods, as m_cursor indexes m_rows here; DrawRows checks
// this.
void CGoodsCampaignListTestMenuScene::DrawHistory() const {
    Print(kRowX, m_historyY, "交換履歴"_sjis);
    const int scroll = m_rows[static_cast<std::size_t>(m_cursor)].scroll;
    const int entries = static_cast<int>(m_history.size());
    for (int line = 0; line < m_historyLines && scroll + line < entries; ++line) {
        const gamedata::FactoryStock& piece = *m_history[static_cast<std::size_t>(scroll + line)];
        const std::string number = GroupCardNumber(piece.get_cardnumber);
        // Guards the table lookup below against a status outside its range, which then prints no
        // text.
        const bool known = piece.status >= 0 && piece.status < kStateCount;
        // The heading takes the first line, hence line + 1 for the height. The number counts from
        // the start of the history: scrolled by 12, the top entry is numbered 13.
        Print(kRowX, m_historyY + kRowHeight * (line + 1),
              FormatString("%2d  %s  <color=%s>%s  <color=00ff00ff>%s", scroll + line + 1, number.c_str(),
                           piece.get_date != 0 ? kWhite : kHidden, FormatCampaignTime(piece.get_date).c_str(),
                           known ? kStateTexts[static_cast<std::size_t>(piece.status)] : ""));
    }
}
