/*
 * Runs the settings page that switches the printer on, prints test cards and reprints cards from a
 * history. Two state machines run side by side: the base class's runner drives the selected row,
 * with StateFuncTestPrint going through choice, check, prompt and printing, while
 * UpdateCardReading goes through card, PIN, login and history request. They meet in m_choice,
 * which indexes the test card, the cabinet's history and the member's history as one list;
 * ApplyChoice then brings card and preview in line with it. The hidden flags set by
 * UpdateItemFlags also decide which of the extra texts are drawn.
 */
#include "scene/test_menu/printer_test_menu_scene.h"

#include <algorithm>

#include "assets/pictures/printed_card_packages.h"
#include "gamedata/catalog/zedizoz_card_entry.h"
#include "gamedata/catalog/zedizoz_card_table.h"
#include "gamedata/registry.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/ulm/card_manager.h"
#include "host/zel/time.h"
#include "io/card.h"
#include "network/service/request_core.h"
#include "network/service/trade_requests.h"
#include "platform/region.h"
#include "platform/text/sjis.h"
#include "print/real_generator_game_data.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/packages/package_loading.h"
#include "qzio/api/card_reader.h"
#include "qzio/card/card_unit.h"
#include "qzio/hub/device_hub.h"
#include "qzio/printer/card_printer_device.h"
#include "scene/test_menu/printer_history_notes.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;
using Page = CPrinterOptionTestMenuScene;

// Indexes into m_itemTable, so they must stay below kRowCount, which is 41 with kExitRow at 40.
// The numbers skipped here remain the spacers the constructor fills in.
enum Row : int {
    kUsePrinterRow = 0,
    kStatusRow = 1,
    kFirmwareRow = 2,
    kTotalCountRow = 3,
    kRemainDisplayRow = 8,
    kRemainRow = 9,
    kTestPrintRow = 11,
    kReadingRow = 12,
    kTestCountRow = 31,
    kPaperInkRow = 33,
    kFactoryRow = 38,
    kSaveRow = 39,
    kExitRow = 40,
};
// Rows that are hidden and shown together. The drawing code reads ITEM_HIDDEN from kTestPrintRow
// and kStatusRow for its own texts too, so without those two in the group the texts would stay on
// screen when printing is not possible.
constexpr int kPrinterGroup[] = {kStatusRow, kFirmwareRow,  kTotalCountRow, kRemainDisplayRow,
                                 kRemainRow, kTestPrintRow, kTestCountRow,  kPaperInkRow};

// Handed on as a bare pointer without a count, so the closing nullptr marks the end.
const char* const kTestPrintHelp[] = {"A/B BUTTON = SELECT ITEM", "C/D BUTTON = CHANGE VALUE",
                                      "START BUTTON = EXECUTE",   "TEST BUTTON = SELECT ITEM",
                                      "SERVICE BUTTON = EXECUTE", nullptr};
// Indexed by m_printerState, the printer's status as a number, so the order has to follow that
// status type. Index 0 also serves when there is no printer.
constexpr const char* kStatusTexts[] = {"NOT AVAILABLE", "AVAILABLE", "PRINTING", "INITIALIZING", "SENDING"};

// Compared with an entry's remain, which despite its name counts the reprints already made: Print
// raises it, the Check step refuses at 3, and the screen shows 3 minus remain.
constexpr int kMaxReprints = 3;
// Longest stay in the Printing step; after it the page returns to the choice even if the job is
// still in progress.
constexpr std::uint32_t kPrintWaitFrames = 3600;
constexpr std::uint32_t kStatusFrames = 60;
constexpr std::uint32_t kReadingMessageFrames = 300;
constexpr std::uint32_t kConnectingDotFrames = 10;
constexpr int kConnectingDots = 4;
// Tied to the message tables, which hold texts for 0 to 4 typed digits. A longer PIN would run on
// into the connecting texts.
constexpr int kPinDigits = 4;
constexpr int kValueX = 600;
constexpr int kTextX = 132;
constexpr int kErrorY = 196;
constexpr int kInstructionsY = 916;
constexpr int kReadingX = 116;
constexpr int kReadingY = 388;
constexpr int kChoiceY = 484;
constexpr int kPreviewX = 600;
constexpr int kPreviewY = 508;
constexpr QZ2D::Priority kPreviewPriority = 0;
constexpr QZ2D::ColorF kYellow{1, 1, 0, 1};
constexpr int kFirstYear = 1900;

// Indexes into both message tables. The jumps leave room for texts reached by adding to a base:
// kEnterPin plus the typed digits gives 3 to 7, kConnecting plus the dots gives 8 to 11. Adding a
// text means changing the enum and both tables together.
enum Message : int {
    kNoMessage,
    kPutCard,
    kReadingCard,
    kEnterPin,
    kConnecting = 8,
    kFetched = 12,
    kNoPlayer,
    kWrongPin,
    kNoCards,
    kMessageCount,
};
// The fixed size does not catch a missing text: the compiler would fill the end of the table with
// null pointers.
constexpr const char* kEnglishMessages[kMessageCount] = {
    "",
    "Put your orbinet pass\nthat was used when you failed\nto print a zedizoz card.",
    "Reading card information...",
    "Enter your password.",
    "Enter your password.\n＊",
    "Enter your password.\n＊＊",
    "Enter your password.\n＊＊＊",
    "Enter your password.\n＊＊＊＊",
    "Connecting",
    "Connecting.",
    "Connecting..",
    "Connecting...",
    "Succeed to retrieve zedizoz card information.\nMove the cursor to TEST PRINT menu.\nChoose a card to print by "
    "using C / D button.\nThen push START button to print.",
    "Couldn't retrieve player information.",
    "Wrong password.",
    "Couldn't retrieve zedizoz card information.",
};
const char* const kJapaneseMessages[kMessageCount] = {
    "",
    "再印刷したいゼディゾズカードを排出した\norbinet passを読み取り部分にあててください。"_sjis,
    "カード情報読み取り中..."_sjis,
    "暗証番号を入力してください"_sjis,
    "暗証番号を入力してください\n＊"_sjis,
    "暗証番号を入力してください\n＊＊"_sjis,
    "暗証番号を入力してください\n＊＊＊"_sjis,
    "暗証番号を入力してください\n＊＊＊＊"_sjis,
    "通信中"_sjis,
    "通信中."_sjis,
    "通信中.."_sjis,
    "通信中..."_sjis,
    "ゼディゾズカード情報の取得に成功しました。\nTEST PRINTにカーソルを合わせ、C / Dボタンで印刷するカードを選択し、\nSTARTボタンを押して再印刷を実行してください。"_sjis,
    "プレーヤー情報を取得できませんでした。"_sjis,
    "暗証番号が違います。"_sjis,
    "ゼディゾズカードの情報を取得できませんでした。"_sjis,
};

/// The text of the region's language.
const char* Localized(const char* english, const char* japanese) {
    // Some callers use the result as a format string, so the two texts of such a pair must take
    // the same values in the same order.
    return platform::IsJapanRegion() ? japanese : english;
}

// Null when the hub has no printer and also when its printer is of another type, because the
// dynamic_cast yields null in both cases.
CCardPrinterDevice* FindPrinter() {
    return dynamic_cast<CCardPrinterDevice*>(IO::GetDeviceHub().GetPrinter());
}

// A missing printer counts as an error, so the test print needs no separate check for it.
bool HasPrinterError() {
    const CCardPrinterDevice* printer = FindPrinter();
    return !printer || printer->IsError();
}

// Null is an expected argument: an entry's card may not be in the catalogue. The result goes to a
// %s, hence the empty text instead of a null.
const char* KindLabel(const ZedizozCardEntry* card) {
    if (!card)
        return "";
    // The same numbers as kTrackMemorialKind, kTotalMemorialKind and kCertificationKind, to which
    // PrintHistoryNotes compares this volume_type.
    switch (card->volume_type) {
        case 3: return Localized("(TRACK MEMORIAL)", "(トラックメモリアル)"_sjis);
        case 4: return Localized("(TOTAL MEMORIAL)", "(トータルメモリアル)"_sjis);
        case 5: return Localized("(CERTIFICATION)", "(認定証)"_sjis);
        default: return "";
    }
}

void PrintMessage(const char* text) {
    DrawTestMenuMessage(text, TestMenuColor::kCursor);
}

}  // namespace

CPrinterOptionTestMenuScene::CPrinterOptionTestMenuScene() {
    for (Item& item : m_itemTable)
        item = {"", nullptr, ITEM_SPACER};
    // HelpOf chooses the help lines by the state function, so giving a row another function can
    // change its help as well.
    const auto set = [this](int row, const char* name, void (Page::*state)(), std::uint32_t flags) {
        m_itemTable[row] = {name, state, flags};
    };
    set(kUsePrinterRow, "USE PRINTER", &Page::StateFuncUsePrinter, 0);
    set(kStatusRow, "    PRINTER STATUS", nullptr, ITEM_LABEL);
    set(kFirmwareRow, "    FIRMWARE", nullptr, ITEM_LABEL);
    set(kTotalCountRow, "    TOTAL PRINT COUNT", nullptr, ITEM_LABEL);
    set(kRemainDisplayRow, "REMAIN DISP", &Page::StateFuncRemainDisplay, 0);
    set(kRemainRow, "    REMAIN", nullptr, ITEM_LABEL);
    set(kTestPrintRow, "TEST PRINT", &Page::StateFuncTestPrint, 0);
    set(kReadingRow, "", nullptr, ITEM_LABEL);
    set(kTestCountRow, "    TEST PRINT COUNT", nullptr, ITEM_LABEL);
    set(kPaperInkRow, "PAPER/INK CHANGE", &Page::StateFuncPaperInk, 0);
    set(kFactoryRow, "FACTORY SETTINGS", &Page::StateFuncFactory, 0);
    set(kSaveRow, "SAVE AND EXIT", &Page::StateFuncSaveAndExit, 0);
    set(kExitRow, "EXIT", &Page::StateFuncExit, 0);
}

bool CPrinterOptionTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    auto& queue = gamedata::GameData<CRealGeneratorGameData>();
    queue.localHistory.Load();
    // Drops the member entries of an earlier visit. The list then starts with the test card and
    // the cabinet's own entries until a card and PIN have been accepted again.
    queue.ClearServiceHistory();
    // A test print then draws and converts its card in frames that have nothing to make.
    queue.PrepareComposerForTestPrints();
    if (IO::ICardPrinter* printer = IO::GetDeviceHub().GetPrinter()) {
        printer->ApplyPrintingEnabled(true);
        printer->RequestStatus();
    }
    m_choice = 0;
    m_cardId = 0;
    m_instructionsShown = false;
    m_readStep = ReadStep::WaitCard;
    m_readFrames = 0;
    m_message = kNoMessage;
    m_updates = 0;
    StartPage("PRINTER OPTIONS", m_itemTable);
    // Looks the card up by m_cardId, so the reset of that field has to come before.
    LoadPreview();
    RefreshStatus();
    m_pin.Create(kPinDigits);
    // The WaitCard step only watches for a card, so the reader has to be started here for the
    // first one.
    IO::GetDeviceHub().GetCardUnit().StartRead(true);
    return true;
}

void CPrinterOptionTestMenuScene::OnDetach() {
    // The counterpart of the Load in OnAttach: what Print changes in the local history, such as an
    // entry's remain, is written when the page is left.
    gamedata::GameData<CRealGeneratorGameData>().localHistory.Save();
    // The sprite uses a texture of the package, so it goes first.
    m_preview.reset();
    if (!m_previewPackage.empty())
        GraphicUtility::ReleaseIfs(m_previewPackage);
    m_previewPackage.clear();
    m_pin.Release();
    auto& hub = IO::GetDeviceHub();
    hub.GetCardUnit().ClearCard();
    hub.GetCardReader().StopRead();
    CBaseTestMenuScene::OnDetach();
}

gamedata::PrinterSettings CPrinterOptionTestMenuScene::ReadValues() const {
    return gamedata::GameData<CCabinetSettingGameData>().printer;
}

gamedata::PrinterSettings CPrinterOptionTestMenuScene::FactoryValues() const {
    // Value-initialised, so the factory values are the defaults that PrinterSettings itself
    // declares.
    return {};
}

bool CPrinterOptionTestMenuScene::SaveValues(const gamedata::PrinterSettings& values) {
    // A reference to the live settings: they take the new values before the save runs, and the
    // result returned tells only about the save.
    gamedata::PrinterSettings& printer = gamedata::GameData<CCabinetSettingGameData>().printer;
    printer = values;
    return SavePrinterSettings(printer);
}

bool CPrinterOptionTestMenuScene::IsPrintingPossible() const {
    // Asks about the values being edited, not the saved ones, so the page reacts as soon as USE
    // PRINTER is toggled.
    return GetEffectivePrinterUse(m_working);
}

void CPrinterOptionTestMenuScene::UpdateItemFlags() {
    const bool shown = IsPrintingPossible();
    for (const int row : kPrinterGroup) {
        std::uint32_t& flags = m_itemTable[row].flags;
        // Touches the hidden bit alone; a label row keeps its ITEM_LABEL through being hidden and
        // shown again.
        flags = shown ? (flags & ~ITEM_HIDDEN) : (flags | ITEM_HIDDEN);
    }
}

const char* const* CPrinterOptionTestMenuScene::HelpOf(const Item& item) const {
    if (item.state == &Page::StateFuncTestPrint)
        return kTestPrintHelp;
    if (item.state == &Page::StateFuncUsePrinter || item.state == &Page::StateFuncRemainDisplay)
        return kValueHelp;
    return kActionHelp;
}

void CPrinterOptionTestMenuScene::OnCursorMoved() {
    m_instructionsShown = false;
}

void CPrinterOptionTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    // Refreshes on the first update, then whenever the frame count of the current state is a
    // multiple of 60. That includes 0, so a change of state can bring a refresh early.
    if (m_updates++ == 0 || m_runner.GetFramesInState() % kStatusFrames == 0)
        RefreshStatus();
    CSettingsTestMenuScene::OnUpdate(childReturned, result);
    // While printing is not possible the reading stands still: neither its step nor m_readFrames
    // moves, and it continues from there afterwards.
    if (IsPrintingPossible())
        UpdateCardReading();
}

void CPrinterOptionTestMenuScene::RefreshStatus() {
    CCardPrinterDevice* printer = FindPrinter();
    if (!printer) {
        // With both values at 0 the page shows NOT AVAILABLE and OnDraw adds no error text.
        m_errorCode = 0;
        m_printerState = 0;
        return;
    }
    printer->RequestPoll();
    // The error code goes first and the result code only fills in for a zero: error 0 with result
    // 12 gives 12.
    m_errorCode = printer->GetErrorCode() != 0 ? printer->GetErrorCode() : printer->GetResultCode();
    m_printerState = static_cast<int>(printer->GetStatus());
}

void CPrinterOptionTestMenuScene::StateFuncUsePrinter() {
    // There are just two values, so a key in either direction toggles. UpdateItemFlags then shows
    // or hides the printer rows at once.
    if (ValueKeyDirection() != 0) {
        m_working.usePrinter = !m_working.usePrinter;
        UpdateItemFlags();
    }
}

void CPrinterOptionTestMenuScene::StateFuncRemainDisplay() {
    if (ValueKeyDirection() != 0) {
        m_working.remainDisplay = !m_working.remainDisplay;
        UpdateItemFlags();
    }
}

void CPrinterOptionTestMenuScene::StateFuncPaperInk() {
    // A cursor move wins over an execute key in the same frame. Once shown, the instructions stay
    // until the cursor moves or the page is attached anew.
    if (!MoveCursorByKeys() && (TestMenuKeyRepeat & (TestMenuKey::KEY_START | TestMenuKey::KEY_SERVICE)))
        m_instructionsShown = true;
}

int CPrinterOptionTestMenuScene::ChoiceCount() const {
    const auto& queue = gamedata::GameData<CRealGeneratorGameData>();
    // The 1 is the test card at choice 0. With 5 local and 3 member entries the count is 9 and the
    // valid choices are 0 to 8.
    return 1 + static_cast<int>(queue.localHistory.entries.size()) +
           static_cast<int>(queue.serviceHistory.entries.size());
}

// With 5 local and 3 member entries, choices 1 to 5 are local entries 0 to 4 and choices 6 to 8
// are member entries 0 to 2; choice 0, the test card, has no entry. The pointer leads into the
// list itself, which lets Print raise the stored count, so callers fetch it anew instead of
// keeping it.
PrintHistoryEntry* CPrinterOptionTestMenuScene::ChosenEntry(bool* member) {
    auto& queue = gamedata::GameData<CRealGeneratorGameData>();
    const int local = static_cast<int>(queue.localHistory.entries.size());
    const int service = static_cast<int>(queue.serviceHistory.entries.size());
    if (member)
        *member = m_choice > local;
    if (m_choice >= 1 && m_choice <= local)
        return &queue.localHistory.entries[static_cast<std::size_t>(m_choice - 1)];
    if (m_choice > local && m_choice <= local + service)
        return &queue.serviceHistory.entries[static_cast<std::size_t>(m_choice - local - 1)];
    return nullptr;
}

// Has to follow a change of m_choice. Print orders m_cardId but takes the options from
// ChosenEntry, so without this step the two could belong to different cards.
void CPrinterOptionTestMenuScene::ApplyChoice() {
    if (m_choice == 0)
        m_cardId = 0;
    else if (const PrintHistoryEntry* entry = ChosenEntry())
        m_cardId = entry->card_id;
    LoadPreview();
}

void CPrinterOptionTestMenuScene::LoadPreview() {
    m_card = gamedata::FindZedizozCard(m_cardId);
    // The old sprite is dropped before the package its texture came from. Clearing the path
    // afterwards keeps the next call or OnDetach from releasing the same package twice.
    m_preview.reset();
    if (!m_previewPackage.empty())
        GraphicUtility::ReleaseIfs(m_previewPackage);
    m_previewPackage.clear();
    if (!m_card)
        return;
    // The path is stored only after a successful load, so releases match loads. If the load fails,
    // m_card stays set and the card can still be printed, just without a preview.
    if (GraphicUtility::LoadZedizozCardThumbnail(m_card)) {
        m_previewPackage = GraphicUtility::MakeZedizozCardPackagePath(*m_card, true);
        m_preview.reset(QZ2D::CreateSprite(GetZedizozCardSmallTexture(*m_card), kPreviewPriority));
    }
}

bool CPrinterOptionTestMenuScene::Print() {
    auto& queue = gamedata::GameData<CRealGeneratorGameData>();
    PrintHistoryEntry* entry = ChosenEntry();
    print::PrintOrder order{.cardId = m_cardId, .kind = print::PrintKind::Test};
    // A reprint takes over the options and print id of its entry. As remain counts earlier
    // reprints, an entry at 1 is sent as reprint number 2. The test card has no entry and keeps
    // the order's defaults.
    if (entry) {
        order.data = entry->options;
        order.reprintParentId = entry->print_id;
        order.reprintNumber = entry->remain + 1;
    }
    // Leaves before anything is counted, so a refused job does not use up a reprint.
    if (!queue.AddPrintJob(order))
        return false;
    queue.ProcessPrintJobs(print::PrintKind::Test);
    queue.AllowPrinting(print::PrintKind::Test);
    queue.localHistory.CountTestPrint();
    // Counted as soon as the job is queued, without waiting for the printer to finish.
    if (entry)
        ++entry->remain;
    RefreshStatus();
    return true;
}

// A print goes from Choose through Check, Asking and Printing back to Choose. Error and NoRemain
// only hold their message for kMessageFrames and then return to Choose too. The cursor and choice
// keys are read in Choose alone, so the cursor cannot leave the row during a print.
void CPrinterOptionTestMenuScene::StateFuncTestPrint() {
    using namespace TestMenuKey;
    switch (m_runner.GetStep<PrintStep>()) {
        case PrintStep::Choose:
            if (MoveCursorByKeys())
                break;
            if (TestMenuKeyRepeat & (KEY_BT_C | KEY_BT_D)) {
                // D is tested first, so C and D together step forward. The upper end is computed
                // anew each time because member entries join the list once their request succeeds.
                m_choice = StepWrapped(m_choice, TestMenuKeyRepeat & KEY_BT_D ? 1 : -1, 0, ChoiceCount() - 1);
                ApplyChoice();
            } else if (IsExecuteTriggered()) {
                m_runner.ChangeStep(PrintStep::Check);
            }
            break;
        case PrintStep::Check: {
            const PrintHistoryEntry* entry = ChosenEntry();
            // A null m_card means that the catalogue does not hold the chosen card; it is refused
            // in the same way as a printer error.
            if (HasPrinterError() || !m_card) {
                m_runner.ChangeStep(PrintStep::Error);
            } else if (entry && entry->remain >= kMaxReprints) {
                m_runner.ChangeStep(PrintStep::NoRemain);
            } else {
                OpenPrompt("PRINT START?");
                m_runner.ChangeStep(PrintStep::Asking);
            }
            break;
        }
        case PrintStep::Error:
        case PrintStep::NoRemain:
            if (m_runner.GetFramesInStep() >= kMessageFrames)
                m_runner.ChangeStep(PrintStep::Choose);
            break;
        case PrintStep::Asking:
            if (IsPromptOpen())
                break;
            // The prompt has closed, so the row's own help lines are set again before either
            // answer is handled.
            SetHelpLines(kTestPrintHelp);
            if (!IsYesChosen())
                m_runner.ChangeStep(PrintStep::Choose);
            else
                m_runner.ChangeStep(Print() ? PrintStep::Printing : PrintStep::Error);
            break;
        case PrintStep::Printing:
            // Three ways out: the job is no longer in progress, the printer reports an error, or
            // the time limit has passed. All lead straight to Choose, without the message of the
            // Error step.
            if (!gamedata::GameData<CRealGeneratorGameData>().HasJobInProgress(print::PrintKind::Test) ||
                HasPrinterError() || m_runner.GetFramesInStep() > kPrintWaitFrames)
                m_runner.ChangeStep(PrintStep::Choose);
            break;
    }
}

// Restarts m_readFrames so that the message gets its full 300 frames, whatever the failed step had
// counted.
void CPrinterOptionTestMenuScene::FailReading(int message) {
    m_message = message;
    m_readStep = ReadStep::Failed;
    m_readFrames = 0;
}

void CPrinterOptionTestMenuScene::UpdateCardReading() {
    // m_readFrames counts the calls within a step, so a change of step must set it to 0. Inquiry,
    // Login and History send their request in the first call and poll it in later ones; without
    // the reset the next step would poll for a request it never sent.
    const bool first = m_readFrames++ == 0;
    switch (m_readStep) {
        case ReadStep::WaitCard:
            m_message = kPutCard;
            if (IOUtility::IsCardInserted()) {
                m_message = kReadingCard;
                m_pin.SetVisible(true);
                m_readStep = ReadStep::Inquiry;
                m_readFrames = 0;
            }
            break;
        case ReadStep::Inquiry: {
            if (first) {
                const qzio::CardKind kind = IOUtility::GetCardKind();
                // Other kinds of card are not refused here; they go into the inquiry as Unknown.
                const UlmCardKind ulmKind = kind == qzio::CardKind::Iso15693 ? UlmCardKind::Vicinity
                                            : kind == qzio::CardKind::Felica ? UlmCardKind::Proximity
                                                                             : UlmCardKind::Unknown;
                if (ulm_cardmng_inquire(IOUtility::GetCardNumber(), ulmKind, false) != UlmRequest::Started)
                    FailReading(kNoPlayer);
                break;
            }
            UlmCardStatus status = UlmCardStatus::Unset;
            UlmCardInquiry inquiry;
            const UlmWait wait = ulm_cardmng_inquire_wait(status, inquiry);
            if (wait == UlmWait::Busy)
                break;
            // Done only says that the request has ended; the status tells with what result, so
            // both are needed.
            if (wait != UlmWait::Done || status != UlmCardStatus::Ok) {
                FailReading(kNoPlayer);
                break;
            }
            // The reader runs until the card has been accepted. After a later failure the Failed
            // step starts it again.
            IO::GetDeviceHub().GetCardUnit().StopRead();
            m_pin.Commit();
            m_readStep = ReadStep::Pin;
            m_readFrames = 0;
            break;
        }
        case ReadStep::Pin:
            m_pin.Update();
            // Two digits typed give 3 + 2 = 5, the text with two stars.
            m_message = kEnterPin + m_pin.GetLength();
            if (m_pin.IsFull()) {
                m_readStep = ReadStep::Login;
                m_readFrames = 0;
            }
            break;
        case ReadStep::Login: {
            if (first) {
                // A login that cannot be started reports kNoPlayer; one that starts but does not
                // end with Ok reports kWrongPin below.
                if (ulm_cardmng_playerlogin(m_pin.GetEntry()) != UlmRequest::Started)
                    FailReading(kNoPlayer);
                break;
            }
            UlmCardStatus status = UlmCardStatus::Unset;
            const UlmWait wait = ulm_cardmng_playerlogin_wait(status);
            if (wait == UlmWait::Busy)
                break;
            if (wait != UlmWait::Done || status != UlmCardStatus::Ok) {
                FailReading(kWrongPin);
                break;
            }
            m_readStep = ReadStep::History;
            m_readFrames = 0;
            break;
        }
        case ReadStep::History: {
            if (first) {
                if (!OrbinetSetRequestGamePrintHistory())
                    FailReading(kNoCards);
                break;
            }
            const auto& request = network::GetServiceRequest<COrbServGamePrintHistory>();
            if (request.IsPending()) {
                // At frame 25 the division gives 2, so the text is number 10 with two dots; at
                // frame 40 the cycle begins again without dots.
                m_message = kConnecting + static_cast<int>((m_readFrames / kConnectingDotFrames) % kConnectingDots);
            } else if (request.HasSucceeded()) {
                m_message = kFetched;
                m_readStep = ReadStep::Done;
                m_readFrames = 0;
                const auto& queue = gamedata::GameData<CRealGeneratorGameData>();
                // An empty member history still counts as fetched and leaves the choice alone.
                // Otherwise the choice jumps to the first member entry, which is 6 with 5 local
                // ones.
                if (!queue.serviceHistory.entries.empty()) {
                    m_choice = 1 + static_cast<int>(queue.localHistory.entries.size());
                    ApplyChoice();
                }
            } else {
                FailReading(kNoCards);
            }
            break;
        }
        case ReadStep::Done:
            // The equality makes this act once. Done has no way out except OnAttach, so a visit to
            // the page fetches one history and its success text stays.
            if (m_readFrames == kReadingMessageFrames)
                m_pin.SetVisible(false);
            break;
        case ReadStep::Failed:
            if (m_readFrames >= kReadingMessageFrames) {
                m_message = kNoMessage;
                m_pin.SetVisible(false);
                IO::GetDeviceHub().GetCardUnit().StartRead(true);
                m_readStep = ReadStep::WaitCard;
                m_readFrames = 0;
            }
            break;
    }
}

void CPrinterOptionTestMenuScene::DrawValue(int row, int y) {
    const auto& queue = gamedata::GameData<CRealGeneratorGameData>();
    const auto print = [y](const QZ2D::ColorF& color, const char* format, auto... values) {
        FontManager::PrintEx(kValueX, y, color, FontManager::kDefaultFont, TextAlign::kLeft, format, values...);
    };
    switch (row) {
        case kUsePrinterRow: {
            // Shows the effective use, the same test that hides the printer rows, and not the bare
            // usePrinter flag.
            const bool on = IsPrintingPossible();
            print(on ? TestMenuColor::kCursor : TestMenuColor::kDefault, "%2s", on ? "ON" : "OFF");
            break;
        }
        case kStatusRow:
            // The number comes from the device, so a status beyond the five texts gives an empty
            // text instead of reading past the table.
            print(m_printerState == 1 ? TestMenuColor::kDefault : TestMenuColor::kCursor, "%s",
                  m_printerState >= 0 && m_printerState < std::ssize(kStatusTexts) ? kStatusTexts[m_printerState] : "");
            break;
        case kFirmwareRow: {
            const CCardPrinterDevice* printer = FindPrinter();
            print(TestMenuColor::kNormal, "%s", printer ? printer->GetFirmwareText().c_str() : "");
            break;
        }
        case kTotalCountRow: print(TestMenuColor::kNormal, "%d", queue.localHistory.total_count); break;
        case kRemainDisplayRow:
            print(m_working.remainDisplay ? TestMenuColor::kDefault : TestMenuColor::kCursor, "%2s",
                  m_working.remainDisplay ? "ON" : "OFF");
            break;
        case kRemainRow: {
            const CCardPrinterDevice* printer = FindPrinter();
            // The -1 stands for a missing printer; a negative count from the printer is drawn as a
            // dash as well.
            const int remaining = printer ? printer->GetRemainingCount() : -1;
            if (remaining < 0)
                print(TestMenuColor::kNormal, "-");
            else
                print(TestMenuColor::kNormal, "%d", remaining);
            break;
        }
        case kTestCountRow: print(TestMenuColor::kNormal, "%d", queue.localHistory.test_count); break;
        default: break;
    }
}

void CPrinterOptionTestMenuScene::DrawTestPrint() {
    if (m_itemTable[kTestPrintRow].flags & ITEM_HIDDEN) {
        // The sprite keeps its own visibility, so it has to be hidden explicitly; returning
        // without drawing the text would leave it on screen.
        if (m_preview)
            m_preview->SetVisible(false);
        return;
    }
    bool member = false;
    const PrintHistoryEntry* entry = ChosenEntry(&member);
    if (m_choice == 0) {
        FontManager::PrintEx(kTextX, kChoiceY, TestMenuColor::kDefault, FontManager::kGrowingFont, TextAlign::kLeft,
                             "%s", Localized("TEST CARD", "テストカード"_sjis));
    } else if (entry) {
        const int local = static_cast<int>(gamedata::GameData<CRealGeneratorGameData>().localHistory.entries.size());
        // All four formats take the same values in the same order: plays back, kind, six date and
        // time numbers, reprints left, notes. A change to one has to be made in all of them and in
        // the call below.
        const char* format =
            member
                ? Localized(
                      "Print History (using orbinet pass)\n before %d play(s) %s\n %04d/%02d/%02d "
                      "%02d:%02d:%02d \n remaining reprintable count: %d\n%s",
                      "印刷履歴(orbinet pass使用)\n%d 回前%s\n%04d/%02d/%02d %02d:%02d:%02d\n再印刷可能回数 %d 回\n%s"_sjis)
                : Localized(
                      "Print History (without using orbinet pass)\n before %d play(s) %s\n %04d/%02d/%02d "
                      "%02d:%02d:%02d \n remaining reprintable count: %d\n%s",
                      "印刷履歴(orbinet pass未使用)\n%d 回前%s\n%04d/%02d/%02d %02d:%02d:%02d\n再印刷可能回数 %d 回\n%s"_sjis);
        // The result counts years from 1900 and months from 0, so year 124 with month 0 is printed
        // as 2024/01.
        const ZelDate date = zel_time_to_date_utc(entry->print_time);
        // An entry whose card the catalogue does not hold has no kind, and so no notes.
        const std::string notes = m_card ? test_menu::PrintHistoryNotes(static_cast<int>(m_card->volume_type),
                                                                        entry->options, platform::IsJapanRegion())
                                         : "";
        // Member entries are numbered within their own list: with 5 local entries, choice 7 is
        // shown as 2. The reprints left stop at 0 even for an entry whose remain is above 3.
        FontManager::PrintEx(kTextX, kChoiceY, member ? kYellow : TestMenuColor::kNormal, FontManager::kGrowingFont,
                             TextAlign::kLeft, format, member ? m_choice - local : m_choice, KindLabel(m_card),
                             date.year + kFirstYear, date.month + 1, date.day, date.hour, date.minute, date.second,
                             std::max(kMaxReprints - entry->remain, 0), notes.c_str());
    }
    if (m_preview) {
        m_preview->SetPosition(kPreviewX, kPreviewY);
        m_preview->SetVisible(true);
    }
}

void CPrinterOptionTestMenuScene::OnDraw() {
    CSettingsTestMenuScene::OnDraw();
    DrawTestPrint();
    // kReadingRow is not in kPrinterGroup, so its message follows the flag of the test print row.
    if (!(m_itemTable[kTestPrintRow].flags & ITEM_HIDDEN)) {
        const int message = std::clamp(m_message, 0, kMessageCount - 1);
        FontManager::PrintEx(kReadingX, kReadingY,
                             m_readStep == ReadStep::Failed ? TestMenuColor::kCursor : TestMenuColor::kNormal,
                             FontManager::kGrowingFont, TextAlign::kLeft, "%s",
                             Localized(kEnglishMessages[message], kJapaneseMessages[message]));
    }
    if (!(m_itemTable[kStatusRow].flags & ITEM_HIDDEN)) {
        // The code is shown only with status 0. RefreshStatus zeroes it when there is no printer,
        // so this text needs a printer that reports a problem.
        if (m_printerState == 0 && m_errorCode != 0)
            FontManager::PrintEx(kTextX, kErrorY, TestMenuColor::kCursor, FontManager::kGrowingFont, TextAlign::kLeft,
                                 "P%d\n%s", m_errorCode, GetPrinterStatusMessage(m_errorCode));
        if (m_instructionsShown)
            FontManager::PrintEx(
                kTextX, kInstructionsY, TestMenuColor::kNormal, FontManager::kGrowingFont, TextAlign::kLeft, "%s",
                Localized(
                    "Supply both roll paper and ink ribbon, \naccording to the chapter \"How to supply roll "
                    "paper and ink ribbon\"\nin the operation manual.",
                    "取扱説明書「ロール紙とインクリボンの補充」の手順に沿って\nロール紙とインクリボンを一緒に補充してください。"_sjis));
    }
    // The runner is shared by the states of the page, so its step is read as a PrintStep only
    // while the test print is the running state.
    if (m_runner.Is(&Page::StateFuncTestPrint)) {
        switch (m_runner.GetStep<PrintStep>()) {
            case PrintStep::Error: PrintMessage("PRINT ERROR"); break;
            case PrintStep::NoRemain: PrintMessage("NO PRINT REMAIN"); break;
            case PrintStep::Printing: PrintMessage("NOW PRINTING"); break;
            default: break;
        }
    }
}
