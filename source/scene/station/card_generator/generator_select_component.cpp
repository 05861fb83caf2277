/*
 * Runs the screen where a player picks a card generator, sets how many cards to print and confirms
 * the purchase. A state machine leads from the closed screen through opening, selecting and the
 * yes/no question to closing, which goes on to payment and printing when a count was confirmed.
 * Create has to succeed first, as it loads the layers, the list of generators and the texts that
 * the states work on. Each Update runs the current state on the frame's inputs, then advances the
 * texts, windows and panels, and finally clears the inputs. The selection and the count stay
 * adjustable in the list, while the confirmed values are copied aside for the purchase.
 */
#include "scene/station/card_generator/generator_select_component.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "gamedata/credit_state.h"
#include "gamedata/generator/generator_catalogue.h"
#include "gamedata/generator/generator_type_info.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/zel/log.h"
#include "platform/region.h"
#include "print/real_generator_game_data.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/text/font_ex.h"
#include "scene/station/card_generator/result_generator_get.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"
#include "ui/pay/vorlix_messages.h"
#include "ui/windows/item_unlock_window.h"

namespace {

// The values are positions in the rows that Load passes to m_layers, so both have to keep the same
// order.
enum Layer { All = 0, Confirmation = 1, Frame = 2 };

constexpr int kYesNoPackage = 214;
constexpr int kFontGlyphs = 0x10000;
constexpr int kFontChipTexture = 1024;
constexpr int kRefuseFrames = 60;
/// E-money purchases above this many yen are not offered.
constexpr std::uint32_t kVorlixCountPriceLimit = 1000;
/// The printer warning lights below this many cards left.
constexpr int kFewCardsLeft = 8;
// Added before the remainder in BindPanels, because the indices there start three before the
// middle: index -3 becomes 697, and the slot cannot be negative.
constexpr int kPanelIndexBase = 700;
constexpr int kPanelsBeforeMiddle = 3;
/// A step of the list smaller than this is taken whole.
constexpr float kSmallestScrollStep = 1.0f / 238.0f;
constexpr float kScrollDivisor = 3.0f;

struct TextPlace {
    Layer layer;
    const char* clip;
    QZ2D::Priority priority;
    float offsetY;
    bool marquee;
};
// CreateTexts pairs these rows with m_texts by index, so their order has to match the names that
// index m_texts, such as FrameTitle or ConfirmPrice.
constexpr TextPlace kTextPlaces[] = {
    {Frame, "title_usr", 33, -1, true},
    {Frame, "owned_usr/num_usr", 33, 0, false},
    {Frame, "status_usr/num_usr", 33, -1, false},
    {Frame, "payment_usr/num_credit", 33, 0, false},
    {Frame, "gene_power_usr/num_usr", 33, -2, false},
    {Confirmation, "title_usr", 31, 0, true},
    {Confirmation, "num_payment_usr", 31, -4, false},
};
constexpr qz2d::Marquee kTitleMarquee{.speed = 1.5f, .pause = 120};
constexpr station::GeneratorClipNames kFrameClips{"ownwd_usr", "icon_usr", "illust_usr", "new_usr",
                                                  "owned_usr/text_usr"};
constexpr char kTitleStyle[] = "[sz:22][c:ffffff]";
constexpr const char* kHiddenFrames[] = {"frame01_usr", "frame02_usr", "frame03_usr",
                                         "frame04_usr", "frame05_usr", "frame06_usr"};
// Indexed by the count itself, zero included, whereas kCountSheets begins at one card and is
// indexed by the count less one.
constexpr const char* kCountLabels[] = {"num_0", "num_1", "num_2", "num_3", "num_4"};
constexpr const char* kCountSheets[] = {"num_win_gene_1", "num_win_gene_2", "num_win_gene_3", "num_win_gene_4"};

constexpr ui::SoundCue kOpenSound{Sound::Bank::System, 89};
constexpr ui::SoundCue kCloseSound{Sound::Bank::System, 93};
constexpr ui::SoundCue kBuzzer{Sound::Bank::System, 3};
constexpr ui::SoundCue kScrollSound{Sound::Bank::System, 84};
constexpr ui::SoundCue kCountSound{Sound::Bank::System, 68};
constexpr ui::SoundCue kQuestionSound{Sound::Bank::System, 60};
constexpr ui::SoundCue kAnswerSound{Sound::Bank::System, 11};
constexpr ui::SoundCue kDecideSound{Sound::Bank::System, 15};

std::unique_ptr<FontSet> MakeFontSet() {
    return FontEx::CreateOwnFontSet(kFontGlyphs, kFontChipTexture, FontFace::kBody);
}

// Holds at most one font set made ahead of time. It is empty before PrepareFontSet and again after
// TakeFontSet or Create.
std::unique_ptr<FontSet>& PreparedFontSet() {
    static std::unique_ptr<FontSet> set;
    return set;
}

}  // namespace

void CGeneratorSelectComponent::PrepareFontSet() {
    if (!PreparedFontSet())
        PreparedFontSet() = MakeFontSet();
}

const FontSet* CGeneratorSelectComponent::GetPreparedFontSet() {
    return PreparedFontSet().get();
}

// Moving the prepared set out leaves the holder empty, so a set has one owner. Without a prepared
// one the set is made on the spot.
std::unique_ptr<FontSet> CGeneratorSelectComponent::TakeFontSet() {
    return PreparedFontSet() ? std::move(PreparedFontSet()) : MakeFontSet();
}

// Gives m_runner a state before Create is called.
CGeneratorSelectComponent::CGeneratorSelectComponent() {
    m_runner.Start(this, &CGeneratorSelectComponent::StateFuncClosed);
}

CGeneratorSelectComponent::~CGeneratorSelectComponent() {
    Release();
}

// Sets up a visit. The payment kind is read once here and decides prices, limits and the premium
// rule until the next Create. A missing payment flow is refused before any member changes.
bool CGeneratorSelectComponent::Create(CoinConsume* payFlow, QZ2D::Priority priority) {
    if (!payFlow)
        return false;
    m_payFlow = payFlow;
    m_priority = priority;
    m_runner.Start(this, &CGeneratorSelectComponent::StateFuncClosed);
    m_paidWithVorlix = gamedata::GetPlayerInfo().paidWithVorlix;
    m_payItem = m_paidWithVorlix ? PayKinds::kPrintVorlix : PayKinds::kPrintCredit;
    m_selected = 0;
    m_buyCount = 0;
    m_buyPayItem = PayKinds::kNone;
    m_count = m_lastCount = 1;
    m_drawnThisVisit.clear();
    const bool loaded = Load();
    // Load can fail before it reaches CreateTexts, so a prepared set that nobody took is dropped
    // here in either case.
    PreparedFontSet().reset();
    if (!loaded) {
        // A count of zero makes Draw return early and StateFuncOpen go straight back to closed.
        m_generatorCount = 0;
        m_buyCount = 0;
        m_buyPayItem = PayKinds::kNone;
        return false;
    }
    return true;
}

bool CGeneratorSelectComponent::Load() {
    m_layers.Release();
    m_maxCount = GetPrintableCardCount();
    // Lowers the count until its e-money price is within the limit. If four cards cost 1200 yen
    // and three cost 900, the loop stops at three. It never goes below one, so a single card stays
    // on offer at any price.
    while (m_maxCount > 1 && m_paidWithVorlix &&
           GetPayKindPrice(m_payItem, m_maxCount, IsPremium(m_maxCount)).price > kVorlixCountPriceLimit)
        --m_maxCount;
    if (m_payItem == PayKinds::kPrintCredit && platform::IsJapanRegion())
        m_maxCount = std::min(m_maxCount, 1);
    if (m_maxCount < 1)
        return false;
    // The player's data and the service's generators have arrived by the time the room is built.
    CGeneratorTypeInfoData* catalogue = gamedata::FindGameData<CGeneratorTypeInfoData>();
    m_generators.clear();
    if (catalogue) {
        catalogue->Rebuild();
        for (const GeneratorTypeInfo& entry : catalogue->GetGenerators()) {
            if (std::ssize(m_generators) == kMaxGenerators)
                break;
            // The list keeps pointers to the catalogue's entries, not copies, so they are good
            // only while those entries stay in place.
            m_generators.push_back(&entry);
        }
    }
    m_generatorCount = static_cast<int>(m_generators.size());
    if (m_generatorCount == 0)
        return false;
    const CLayerSet::Row rows[] = {
        {station::kCardGeneratorPackage, "generator_all", 36, GraphicUtility::kCreateStopped, false},
        {station::kCardGeneratorPackage, "win_confirmation", 31, GraphicUtility::kCreateStopped, false},
        {station::kCardGeneratorPackage, "frame_big", 33, GraphicUtility::kCreateStopped, false},
    };
    if (!m_layers.Create(rows, 0))
        return false;
    CreateTexts();
    for (const char* clip : kHiddenFrames)
        GetLayer(All)->SetClipVisible(clip, false);
    const int remembered = gamedata::GetPlayerParam(gamedata::Param::LastCardGenerator);
    // The generator remembered by StateFuncClose may be gone from the list; the first one is
    // selected then.
    const auto at = std::ranges::find(m_generators, remembered, &GeneratorTypeInfo::id);
    m_selected = at == m_generators.end() ? 0 : static_cast<int>(at - m_generators.begin());
    // The list starts at rest on the selection instead of scrolling to it. The -1 below matches no
    // count, so UpdatePaymentDisplay has to work out the price.
    m_shownPos = static_cast<float>(m_selected);
    m_shownCount = -1;
    UpdatePaymentDisplay();
    GetLayer(Frame)->SetClipVisible("gene_power_usr", false);
    SelectGenerator(m_selected);
    m_resultPopUp = std::make_unique<CResultGeneratorGet>();
    m_resultPopUp->Initialize(30);
    m_unlockWindow = std::make_unique<CItemUnlockWindow>();
    m_unlockWindow->Initialize(0);
    return true;
}

void CGeneratorSelectComponent::CreateTexts() {
    m_fontSet = TakeFontSet();
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        const TextPlace& place = kTextPlaces[i];
        CULKazariFontMcOff& text = m_texts[i];
        text.SetupOnClip(GetLayer(place.layer), place.clip, place.priority);
        text.SetFont(*m_fontSet);
        // Of the two scrolling titles only the frame's is aligned left; the confirmation's is
        // centred like the numbers. The texts that do not scroll are fitted to their width
        // instead.
        text.SetAlign(place.marquee && i == FrameTitle ? TextAlign::kLeft | TextAlign::kMiddle : TextAlign::kCentered);
        text.SetFitWidth(!place.marquee);
        text.SetOffset(0, place.offsetY);
        if (place.marquee)
            text.SetMarquee(kTitleMarquee);
    }
}

// The texts go first because they were given m_fontSet, and the layers go last because texts and
// panels were built on them. The destructor calls this too, so it has to cope with members that
// are already empty.
void CGeneratorSelectComponent::Release() {
    m_texts = {};
    if (m_fontSet)
        m_fontSet->Release();
    m_fontSet.reset();
    for (station::GeneratorPanel& panel : m_panels)
        panel.Unbind();
    if (m_unlockWindow)
        m_unlockWindow->Release();
    m_unlockWindow.reset();
    m_resultPopUp.reset();
    CLayeredComponent::Release();
}

// Null outside the list. BindPanels counts on this for the places before the first and after the
// last generator.
const GeneratorTypeInfo* CGeneratorSelectComponent::GetEntry(int index) const {
    return index >= 0 && index < m_generatorCount ? m_generators[static_cast<std::size_t>(index)] : nullptr;
}

// The premium print is open until premiumPrintUsed is set: with e-money for any count, with
// credits from two cards on.
bool CGeneratorSelectComponent::IsPremium(int count) const {
    if (gamedata::GetCreditState().premiumPrintUsed)
        return false;
    return m_payItem == PayKinds::kPrintVorlix || (m_payItem == PayKinds::kPrintCredit && count >= 2);
}

bool CGeneratorSelectComponent::CanPaySelected() const {
    return CanPayByCredit(m_payItem, m_count, IsPremium(m_count));
}

bool CGeneratorSelectComponent::IsSelectedCountChargeable() const {
    return GetPayKindPrice(m_payItem, m_count, IsPremium(m_count)).IsChargeable();
}

// A ticketItem of 0 means that the generator needs no ticket.
bool CGeneratorSelectComponent::HoldsTicket(const GeneratorTypeInfo& entry) const {
    return entry.ticketItem == 0 ||
           gamedata::GetPlayerItems().GetOwnedParam(gamedata::ItemType::Ticket, entry.ticketItem) != 0;
}

// The state runs first, so a state that closes the screen also stops the rest in the same frame.
// Inputs last for one Update and are cleared even while closed, so a press made then does not act
// later.
void CGeneratorSelectComponent::Update() {
    m_runner.Update();
    if (!IsClosed()) {
        for (CULKazariFontMcOff& text : m_texts)
            text.UpdateFromClip();
        if (m_resultPopUp)
            m_resultPopUp->Update();
        if (m_unlockWindow)
            m_unlockWindow->Update();
        for (station::GeneratorPanel& panel : m_panels)
            panel.Update();
    }
    m_inputs = {};
}

void CGeneratorSelectComponent::Draw() {
    if (!GetLayer(All) || m_generatorCount == 0 || IsClosed())
        return;
    UpdateExplanation();
    UpdatePaymentDisplay();
    GraphicUtility::PlaceLayerAtLayerClip(GetLayer(Frame), GetLayer(All), "select_frame_usr", true);
    // The payment's window lies over the frame while it works.
    if (!m_runner.Is(&CGeneratorSelectComponent::StateFuncConsume)) {
        for (CULKazariFontMcOff& text : m_texts)
            text.Draw();
    }
    for (station::GeneratorPanel& panel : m_panels)
        panel.Draw();
    if (m_resultPopUp)
        m_resultPopUp->Draw();
    if (m_unlockWindow)
        m_unlockWindow->Draw();
}

// Also called with an unchanged index by EndListFrame, to refresh the texts and the gauge on each
// frame of the list. The confirmation's title is set here as well, so it is ready before the
// question opens.
void CGeneratorSelectComponent::SelectGenerator(int index) {
    m_selected = index;
    const GeneratorTypeInfo* entry = GetEntry(index);
    QZ2D::CLayerBase* frame = GetLayer(Frame);
    if (!entry || !frame)
        return;
    station::SetGeneratorClips(frame, kFrameClips, *entry);
    m_texts[ConfirmTitle].SetText(kTitleStyle + entry->name);
    m_texts[FrameTitle].SetText(kTitleStyle + entry->name);
    const bool gauge = station::HasGenePower(*entry);
    if (gauge) {
        station::ShowGenePowerGauge(frame, "gene_power_usr", *entry);
        m_texts[PowerText].SetTextF("[f:11][sz:24]%d",
                                    station::GetGeneratorPowerPercent(*entry, station::GetGeneratorPower(*entry)));
    } else {
        frame->SetClipVisible("gene_power_usr", false);
    }
    m_texts[PowerText].SetVisible(gauge);
    m_texts[OwnedText].SetTextF("[sz:20]%d/%d", entry->CountOwnedCards(), static_cast<int>(entry->cards.size()));
}

void CGeneratorSelectComponent::UpdatePaymentDisplay() {
    QZ2D::CLayerBase* frame = GetLayer(Frame);
    if (!frame)
        return;
    // The price is worked out only when the count changes. Code that may alter the price of the
    // same count sets m_shownCount to -1, as StateFuncOpen does after a purchase that may have
    // used up the premium print.
    if (m_count != m_shownCount) {
        m_shownPrice = static_cast<int>(GetPayKindPrice(m_payItem, m_count, IsPremium(m_count)).price);
        // Counts beyond the labels show the last one: 6 gives num_4.
        const int shown = std::clamp(m_count, 0, static_cast<int>(std::ssize(kCountLabels)) - 1);
        GraphicUtility::SetClipFrameLabel(frame, "card_num_usr", kCountLabels[shown], false, false);
        m_shownCount = m_count;
    }
    if (m_payItem == PayKinds::kPrintCredit) {
        m_texts[CreditPriceText].SetTextF("[sz:20]%d", m_shownPrice);
        frame->SetClipVisible("payment_usr/no_credit_usr", false);
        frame->SetClipVisible("payment_usr/mask_credit_usr", false);
    } else {
        m_texts[CreditPriceText].SetTextF("[sz:20]%d %s", m_shownPrice, CoinConsumeComponents::GetVorlixUnit());
        frame->SetClipVisible("payment_usr/no_credit_usr", false);
    }
}

void CGeneratorSelectComponent::UpdateStatus() {
    const int mediaLeft = GetPrinterCardsLeft();
    const bool another = IsPremium(m_count) || gamedata::GetCreditState().premiumPrintUsed;
    // Shows m_purchasesLeft only if a premium print is due or used and cards would remain after
    // this purchase. With two purchases left and a premium count of 2, three cards in the printer
    // show 2, but two cards show 1.
    m_texts[StatusText].SetTextF("%d", another && m_count < mediaLeft ? m_purchasesLeft : 1);
    const gamedata::PrinterSettings& printer = gamedata::GameData<CCabinetSettingGameData>().printer;
    if (QZ2D::CLayerBase* frame = GetLayer(Frame))
        frame->SetClipVisible("printer_usr", mediaLeft < kFewCardsLeft && printer.remainDisplay);
}

void CGeneratorSelectComponent::UpdateExplanation() {
    QZ2D::CLayerBase* frame = GetLayer(Frame);
    const GeneratorTypeInfo* entry = GetSelectedEntry();
    if (!frame || !entry)
        return;
    const std::string_view shown =
        station::GetGeneratorExplanation(*entry, m_maxCount, gamedata::GetPlayerInfo().hasCard);
    frame->SetClipVisible("explain_usr", !shown.empty());
    if (!shown.empty())
        ui::SetLayerClipTexture(frame, "explain_usr", shown);
}

// Gives the generators around the position to the panels. Position 4.6 has middle 5, so the first
// panel index is 2. The slot depends on the generator's index alone, so a generator keeps its
// panel while the list scrolls, and Bind rebuilds only panels that get another one.
void CGeneratorSelectComponent::BindPanels(float position, bool placed) {
    const int middle = static_cast<int>(position + 0.5f);
    for (int i = 0; i < kPanelCount; ++i) {
        const int index = middle - kPanelsBeforeMiddle + i;
        station::GeneratorPanel& panel = m_panels[static_cast<std::size_t>((index + kPanelIndexBase) % kPanelCount)];
        const GeneratorTypeInfo* entry = GetEntry(index);
        if (!entry) {
            panel.Unbind();
            continue;
        }
        panel.Bind(*entry, station::GetPanelY(static_cast<float>(index) - position), placed);
    }
}

// Moves the shown position a third of the way to the selection per frame. From 0 towards 3 it goes
// to 1, then about 1.67, then about 2.11. Thirds alone would only creep closer, so a distance of
// 1/238 or less is taken whole.
void CGeneratorSelectComponent::AnimateScroll() {
    const float distance = static_cast<float>(m_selected) - m_shownPos;
    // The tolerance grows with the distance and treats a difference of mere float rounding as
    // arrived.
    if (std::abs(distance) > std::numeric_limits<float>::epsilon() * std::max(1.0f, std::abs(distance))) {
        const float step = std::abs(distance) > kSmallestScrollStep ? distance / kScrollDivisor : distance;
        // The sound plays when the panel nearest the middle changes, not on each step: moving from
        // 0.2 to 0.4 is silent, from 0.4 to 0.6 is not.
        if (static_cast<int>(m_shownPos + 0.5f) != static_cast<int>(m_shownPos + step + 0.5f))
            kScrollSound.Play();
        m_shownPos += step;
    }
    BindPanels(m_shownPos, true);
    UpdateScrollBar();
}

// Maps the first generator to the "top" frame and the last to "bottom". With labels at 10 and 50
// and five generators, position 1 gives 50 - 0.75 * 40 = 20. A list of fewer than two returns
// early, which also keeps the divisor from being zero.
void CGeneratorSelectComponent::UpdateScrollBar() {
    QZ2D::CLayerBase* all = GetLayer(All);
    QZ2D::CMovieClip* bar = all ? all->GetMovieClip("bar_usr") : nullptr;
    if (!bar || m_generatorCount < 2)
        return;
    const float bottom = static_cast<float>(bar->GetLabelFrame("bottom"));
    const float top = static_cast<float>(bar->GetLabelFrame("top"));
    const float frame = bottom - (1.0f - m_shownPos / static_cast<float>(m_generatorCount - 1)) * (bottom - top);
    if (frame >= 0 && frame < static_cast<float>(bar->GetFrameCount()))
        bar->SetFrame(static_cast<std::uint32_t>(frame), false, false);
}

// The selection stops at the ends of the list instead of wrapping round. The clamp needs at least
// one generator, which StateFuncOpen makes sure of.
void CGeneratorSelectComponent::ApplyScrollInput() {
    if (m_inputs.scrollDelta != 0) {
        SelectGenerator(std::clamp(m_selected + m_inputs.scrollDelta, 0, m_generatorCount - 1));
    }
    AnimateScroll();
}

// Ends a frame of the opening or the selecting state. `scrolled` tells that ApplyScrollInput has
// already run in this frame.
void CGeneratorSelectComponent::EndListFrame(bool scrolled) {
    UpdateScrollBar();
    SelectGenerator(m_selected);
    // A frame's knob turn moves the list once, however many steps of the frame look at it.
    if (!scrolled)
        ApplyScrollInput();
    m_cannotPay = !CanPaySelected();
}

void CGeneratorSelectComponent::HoldTimer(bool hold) {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (!overlay || !gamedata::IsNormalOperation())
        return;
    if (hold)
        overlay->HoldTimer();
    else
        overlay->ResumeTimer();
}

void CGeneratorSelectComponent::StateFuncClosed() {
    if (m_runner.IsFirstFrameOfState()) {
        for (station::GeneratorPanel& panel : m_panels)
            panel.Unbind();
    }
    if (ui::HasLayerReached(GetLayer(All), "out_end"))
        m_layers.Stop();
}

void CGeneratorSelectComponent::StateFuncOpen() {
    if (m_runner.IsFirstFrameOfState()) {
        if (m_generatorCount == 0) {
            m_runner.ChangeState(&CGeneratorSelectComponent::StateFuncClosed);
            return;
        }
        if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
            overlay->CloseTitle();
            overlay->SetOperation("operation_generator");
        }
        ui::ShowLayerFrom(GetLayer(All), "in");
        ui::ShowLayerFrom(GetLayer(Frame), "in");
        for (station::GeneratorPanel& panel : m_panels)
            panel.Unbind();
        // The panels were unbound just above, so they all count as new here and come in with their
        // entrance. The later binding in EndListFrame asks for placed panels, but that affects
        // only a panel that gets another generator.
        BindPanels(static_cast<float>(m_selected), false);
        UpdateStatus();
        m_shownCount = -1;
        kOpenSound.Play();
    }
    EndListFrame(/*scrolled=*/false);
    if (ui::HasLayerReached(GetLayer(All), "in_end")) {
        zel_log_info("CardGenerator", "Lists %d generators", m_generatorCount);
        m_runner.ChangeState(&CGeneratorSelectComponent::StateFuncSelect);
    }
}

void CGeneratorSelectComponent::StateFuncSelect() {
    HoldTimer(false);
    const GeneratorTypeInfo* entry = GetSelectedEntry();
    // Time-up and back are tested before decide, so they win when both come in one frame. The zero
    // count makes StateFuncClose end in the closed state instead of the payment.
    if (m_inputs.timeUp || m_inputs.back) {
        m_buyCount = 0;
        m_runner.ChangeState(&CGeneratorSelectComponent::StateFuncClose);
        return;
    }
    if (m_inputs.decide && entry) {
        // The list opens again after a purchase with the count of that purchase, which the cards bought since may no
        // longer allow: it is held to what can be printed now before anything is paid for.
        const int limit = GetCountLimit(*entry);
        m_count = std::min(m_count, limit);
        const bool allowed = limit >= 1 && HoldsTicket(*entry) && CanPaySelected() && IsSelectedCountChargeable() &&
                             !gamedata::GetCreditState().vorlixStoppedForPlay;
        m_runner.ChangeState(allowed ? &CGeneratorSelectComponent::StateFuncConfirmOpen
                                     : &CGeneratorSelectComponent::StateFuncRefused);
        return;
    }
    // The scroll comes before the count, so that ChangeCount uses the limit of the newly selected
    // generator.
    ApplyScrollInput();
    if (entry && m_maxCount >= 2)
        ChangeCount();
    EndListFrame(/*scrolled=*/true);
}

int CGeneratorSelectComponent::GetCountLimit(const GeneratorTypeInfo& entry) const {
    return std::min(m_maxCount, entry.GetAvailableDraws(GetPrintableCardCount()));
}

// Needs a selected entry, which the caller has checked.
void CGeneratorSelectComponent::ChangeCount() {
    const int limit = GetCountLimit(*GetSelectedEntry());
    UpdateStatus();
    // After a scroll the count starts again from the last one set by the knob, so a generator with
    // few draws lowers it only for itself. With 3 chosen, a limit of 1 gives 1, and the next
    // generator with a limit of 4 gives 3 again.
    m_count = std::min(m_inputs.scrollDelta != 0 ? m_lastCount : m_count, limit);
    if (m_inputs.countDelta == 0)
        return;
    // Without a possible draw the count is 0; std::clamp may not be called with an upper bound
    // below the lower one.
    const int next = limit < 1 ? 0 : std::clamp(m_count + m_inputs.countDelta, 1, limit);
    if (next != m_count) {
        m_count = m_lastCount = next;
        kCountSound.Play();
    }
}

// Holds the list for 60 frames after the buzzer. Inputs are not read here, and Update drops them.
void CGeneratorSelectComponent::StateFuncRefused() {
    if (m_runner.IsFirstFrameOfState()) {
        kBuzzer.Play();
        m_refuseWait = kRefuseFrames;
    }
    if (--m_refuseWait <= 0)
        m_runner.ChangeState(&CGeneratorSelectComponent::StateFuncSelect);
}

void CGeneratorSelectComponent::StateFuncConfirmOpen() {
    QZ2D::CLayerBase* confirmation = GetLayer(Confirmation);
    if (m_runner.IsFirstFrameOfState()) {
        kQuestionSound.Play();
        const GeneratorTypeInfo* entry = GetSelectedEntry();
        // The purchase works from these copies, so what is paid, drawn and printed is what the
        // question showed.
        m_buyCount = m_count;
        m_buyPayItem = m_payItem;
        m_buyGeneratorId = entry ? entry->id : 0;
        zel_log_info("CardGenerator", "Asks to print %d cards of generator %d", m_buyCount, m_buyGeneratorId);
        m_answer = Answer::None;
        ui::ShowLayerFrom(confirmation, "in");
        GraphicUtility::SetClipSymbol(confirmation, "yes_no_usr", kYesNoPackage, "yes_no");
        // A count without a picture falls back to the first one, which keeps the index below
        // inside the array.
        const int sheets = m_buyCount >= 1 && m_buyCount <= std::ssize(kCountSheets) ? m_buyCount : 1;
        ui::SetLayerClipTexture(confirmation, "num_sheet_usr", kCountSheets[sheets - 1]);
        if (m_payItem == PayKinds::kPrintCredit)
            m_texts[ConfirmPrice].SetTextF("[sz:30]%d", m_shownPrice);
        else
            m_texts[ConfirmPrice].SetTextF("[sz:30]%d %s", m_shownPrice, CoinConsumeComponents::GetVorlixUnit());
        // The cursor rests on neither answer until a knob turns.
        GraphicUtility::SetClipFrameLabel(confirmation, "yes_no_usr", "choice_in", false, false);
    }
    AnimateScroll();
    if (ui::HasLayerReached(confirmation, "in_end"))
        m_runner.ChangeState(&CGeneratorSelectComponent::StateFuncConfirmChoose);
}

// Decide counts only once a knob has picked an answer, so a press carried over from the list
// cannot buy anything.
void CGeneratorSelectComponent::StateFuncConfirmChoose() {
    QZ2D::CLayerBase* confirmation = GetLayer(Confirmation);
    const auto cursor = [confirmation](std::string_view label) {
        GraphicUtility::SetClipFrameLabel(confirmation, "yes_no_usr", label, false, true);
    };
    if (m_inputs.decide && m_answer != Answer::None) {
        kDecideSound.Play();
        m_runner.ChangeState(&CGeneratorSelectComponent::StateFuncConfirmDecided);
        return;
    }
    if (m_inputs.timeUp) {
        // The cursor is shown moving to "no", but the answer is kept apart as TimedOut: a real
        // "no" returns to the list, a timeout closes the screen.
        cursor(m_answer == Answer::Yes ? "yes_no" : "no_loop");
        m_answer = Answer::TimedOut;
        m_runner.ChangeState(&CGeneratorSelectComponent::StateFuncConfirmDecided);
        return;
    }
    // Either knob moves the cursor, below zero to yes and above zero to no. Equal turns in
    // opposite directions add up to 0 and change nothing.
    const int direction = m_inputs.scrollDelta + m_inputs.countDelta;
    if (direction < 0 && m_answer != Answer::Yes) {
        cursor(m_answer == Answer::None ? "yes_loop" : "no_yes");
        m_answer = Answer::Yes;
        kAnswerSound.Play();
    } else if (direction > 0 && m_answer != Answer::No) {
        cursor(m_answer == Answer::None ? "no_loop" : "yes_no");
        m_answer = Answer::No;
        kAnswerSound.Play();
    }
}

// Plays the decided answer, then the window's exit, and only then changes state. The exit starts
// once, as it is barred as soon as the layer is past "out"; without a cursor clip there is nothing
// to wait for and it starts at once.
void CGeneratorSelectComponent::StateFuncConfirmDecided() {
    QZ2D::CLayerBase* confirmation = GetLayer(Confirmation);
    const bool yes = m_answer == Answer::Yes;
    if (m_runner.IsFirstFrameOfState())
        GraphicUtility::SetClipFrameLabel(confirmation, "yes_no_usr", yes ? "decide_yes" : "decide_no", false, true);
    QZ2D::CMovieClip* cursor = confirmation ? confirmation->GetMovieClip("yes_no_usr") : nullptr;
    const char* end = yes ? "end_decide_yes" : "end_decide_no";
    // At or past the labels: a skipped frame must not keep the question open.
    if (confirmation && !confirmation->IsPastLabel("out") &&
        (!cursor || GraphicUtility::IsClipPastLabel(cursor, end))) {
        ui::PlayLayerFrom(confirmation, "out", false);
        GraphicUtility::SetClipFrameLabel(confirmation, "yes_no_usr", end, false, false);
    }
    if (!ui::HasLayerReached(confirmation, "out_end"))
        return;
    if (confirmation)
        confirmation->Stop(false);
    // On yes the copied count stays, and StateFuncClose leads on to the payment because of it. The
    // other answers clear it below.
    if (yes) {
        m_runner.ChangeState(&CGeneratorSelectComponent::StateFuncClose);
        return;
    }
    m_buyCount = 0;
    m_buyPayItem = PayKinds::kNone;
    m_runner.ChangeState(m_answer == Answer::No ? &CGeneratorSelectComponent::StateFuncSelect
                                                : &CGeneratorSelectComponent::StateFuncClose);
}

// Shared exit for leaving and for buying: the frame and panels go out first, and m_buyCount then
// decides between payment and the closed state.
void CGeneratorSelectComponent::StateFuncClose() {
    QZ2D::CLayerBase* all = GetLayer(All);
    if (m_runner.IsFirstFrameOfState()) {
        m_cannotPay = false;
        ui::PlayLayerFrom(all, "out");
        ui::PlayLayerFrom(GetLayer(Frame), "out");
        for (station::GeneratorPanel& panel : m_panels)
            panel.Leave();
        kCloseSound.Play();
    }
    // A declined or timed-out question has put m_buyPayItem back to kNone, so it does not change
    // the remembered generator. Load reads this value to preselect one.
    if (m_buyPayItem != PayKinds::kNone)
        gamedata::SetPlayerParam(gamedata::Param::LastCardGenerator, m_buyGeneratorId);
    if (!ui::HasLayerReached(all, "out_end"))
        return;
    for (station::GeneratorPanel& panel : m_panels)
        panel.Unbind();
    m_runner.ChangeState(m_buyCount >= 1 ? &CGeneratorSelectComponent::StateFuncVorlixReauth
                                         : &CGeneratorSelectComponent::StateFuncClosed);
}
