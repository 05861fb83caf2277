/*
 * Runs the screen on which the player picks a way to pay: up to four cards, a back position, and a
 * cursor that glides between them. The states go from closed through opening to selecting; from
 * there a refusal returns to selecting, and a decision leads through closing back to closed. Setup
 * fills the cards from the options and the mode, so both must be set before it. Inputs count for
 * one Update, and the choice is left in m_chosenKind, where kNone means back.
 */
#include "ui/pay/payment_select.h"

#include <cmath>
#include <string>
#include <string_view>

#include "assets/sound/sound_control.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/text/localized_text.h"
#include "host/ulm/credit.h"
#include "host/zel/log.h"
#include "platform/config.h"
#include "platform/text/format.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "ui/component/widget_assets.h"

namespace CoinConsumeComponents {

namespace {

// Shared by the prepared digits and the drawn prices, so that the glyphs made ready are the ones
// used.
constexpr char kPriceStyle[] = "[f:12][sz:50][c:ffffff][ol:5][olc:000000]";
constexpr std::uint32_t kPriceAlign = 10;
// The four card slots plus the back position: the number of stops the cursor wraps round.
constexpr int kCards = static_cast<int>(ui::kPaymentSlots) + 1;
// Counted in updates of the refusing state, not in time.
constexpr int kRefusalFrames = 60;
constexpr int kClosingFrames = 20;
// The share of the remaining vertical distance that the cursor covers in one update.
constexpr float kGlide = 0.4f;
constexpr float kSnap = 1.0f;
// Below this vertical distance the cursor jumps to its goal, as a fixed share of the rest would
// never quite arrive.
constexpr float kSnapDistance = 10.0f;

constexpr ui::SoundCue kOpenSound{Sound::Bank::TransitionIn, 2};
constexpr ui::SoundCue kCloseSound{Sound::Bank::TransitionOut, 1};
constexpr ui::SoundCue kCursorSound{Sound::Bank::Cursor, 0};
constexpr ui::SoundCue kRefuseSound{Sound::Bank::Short, 3};
constexpr ui::SoundCue kBackSound{Sound::Bank::Short, 1};
constexpr ui::SoundCue kDecideSound{Sound::Bank::Decide, 1};
constexpr int kRefusalVoice = 1;

/// What a pair of kinds shows on its card.
struct CardLook {
    const char* title;
    std::array<const char*, 3> icons;  ///< Null hides the icon.
    gamedata::TextId description;
    // This flag and the next only restrict: they hide the icon outside WLK mode, and a null icon
    // stays hidden either way.
    bool wlkThirdIcon = false;
    bool wlkSecondIcon = false;
};

// Indexed like the table of pairs, row i for kinds 2i+1 and 2i+2, so the order must match it. The
// two rows with a null title are the kinds that HasCard rejects.
constexpr CardLook kLooks[] = {
    {"6_pay_text_01a", {"6_pay_text_08b", "6_pay_text_08d", "6_pay_text_08f"}, gamedata::TextId::LightStartOffer, true},
    {"6_pay_text_01b",
     {"6_pay_text_08a", "6_pay_text_08c", "6_pay_text_08e"},
     gamedata::TextId::StandardStartOffer,
     true},
    {"6_pay_text_01d", {}, gamedata::TextId::BlasterStartOffer},
    {"6_pay_text_01c", {}, gamedata::TextId::ParadiseStartOffer},
    {nullptr, {}, gamedata::TextId::LightStartOffer},
    {"6_pay_text_01e", {}, gamedata::TextId::PremiumTimeOffer},
    {"6_pay_text_01f", {}, gamedata::TextId::MegamixBattleOffer},
    {"6_pay_text_01h", {"6_pay_text_08d", "6_pay_text_08f"}, gamedata::TextId::ArenaBattleOffer},
    {nullptr, {}, gamedata::TextId::LightStartOffer},
    {"6_pay_text_01b", {"6_pay_text_08c", "6_pay_text_08e"}, gamedata::TextId::ArenaBattleOffer},
    {"6_pay_text_01a", {"6_pay_text_08d", "6_pay_text_08f"}, gamedata::TextId::SingleBattleOffer},
    {"6_pay_text_01b", {"6_pay_text_08c", "6_pay_text_08e"}, gamedata::TextId::SingleBattleOffer},
    {"6_pay_text_01b", {"6_pay_text_08d", "6_pay_text_08e"}, gamedata::TextId::LightStartOffer, false, true},
};

const CardLook& GetLook(PayKind kind) {
    return kLooks[(kind - 1) / 2];
}

/// Kinds 9, 10, 17 and 18 are bought elsewhere and have no card.
bool HasCard(PayKind kind) {
    // The class test must come first: it keeps 0 and unknown kinds away from the unchecked index
    // in GetLook.
    return GetPayKindClass(kind) != PayClass::None && GetLook(kind).title;
}

// Cards count from 0 and clips from 1: card 0 with "pay_usr" gives "fuda_01_usr/pay_usr".
FixedFormatString<64> CardPath(int card, const char* child = nullptr) {
    return child ? FixedFormatString<64>("fuda_%02d_usr/%s", card + 1, child)
                 : FixedFormatString<64>("fuda_%02d_usr", card + 1);
}

FixedFormatString<32> CursorClipName(int card) {
    return FixedFormatString<32>("cursor_%02d_usr", card + 1);
}

constexpr std::string_view kPriceDigits = "0123456789";

// Lays out each digit by itself, which covers any number a price can show.
void PreloadPriceDigits() {
    FontSet& font = FontEx::GetStaticFontSet();
    for (const char digit : kPriceDigits)
        font.LayoutText(std::string(kPriceStyle) + digit);
    font.LogUsage("CoinConsumeComponents::CPaymentSelectComponent::PreloadCharacters");
}

bool IsArenaOpen() {
    return gamedata::GameData<CArenaInfoGameData>().isOpen;
}

}  // namespace

void CPaymentSelectComponent::PrepareGlyphs() {
    FontEx::GetStaticFontSet().PrepareGlyphs(std::string(kPriceStyle).append(kPriceDigits));
}

bool CPaymentSelectComponent::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    m_runner.Start(this, &CPaymentSelectComponent::StateFuncClosed);
    PreloadPriceDigits();
    return true;
}

// Goes straight to closed, without the closing animation or sound.
void CPaymentSelectComponent::Release() {
    DropPanel();
    m_runner.Start(this, &CPaymentSelectComponent::StateFuncClosed);
}

// The texts sit on clips of the panel, so they are reset before it is let go. With a card count of
// 0, GetCardKind answers kNone and Draw has no card to go through.
void CPaymentSelectComponent::DropPanel() {
    m_descriptions = {};
    m_prices = {};
    m_cursorLayers.Release();
    m_panel = nullptr;
    m_cardCount = 0;
}

void CPaymentSelectComponent::Update() {
    m_runner.Update();
    // Cleared after the state has run, so a press acts once; the caller has to set the inputs
    // again before each Update.
    SetInputs(0, false, false, false);
    for (int i = 0; i < static_cast<int>(ui::kPaymentSlots); ++i) {
        m_descriptions[i].Update();
        m_prices[i].Update();
    }
}

void CPaymentSelectComponent::Draw() {
    if (!GetCursorLayer() || (IsClosed() && m_runner.GetFramesInState() > 1) || GetOptionCount() == 0)
        return;
    // Read at each draw, so a coin put in while the screen is open shows at once.
    const int credits = ulm_credit_get_status().credits;
    for (int i = 0; i < m_cardCount; ++i) {
        const ui::PayKindPrice& record = m_priceRecords[i];
        // With one credit in, a credit price of 2 shows as "1/2" and a credit price of 0 as "0";
        // an e-money price of 100 shows as "100".
        if (record.payClass == PayClass::Credit && record.price != 0)
            m_prices[i].SetTextF("%s%d/%u", kPriceStyle, credits, record.price);
        else
            m_prices[i].SetTextF("%s%u", kPriceStyle, record.payClass == PayClass::Credit ? 0U : record.price);
        m_descriptions[i].Draw();
        m_prices[i].Draw();
    }
}

// Counts the kinds in any slot, but Setup uses the result as the number of leading cards, so the
// options must have no gaps.
int CPaymentSelectComponent::GetOptionCount() const {
    return static_cast<int>(std::ranges::count_if(m_options, [](PayKind kind) { return kind != PayKinds::kNone; }));
}

// Gives kNone for any position that is not a filled card.
PayKind CPaymentSelectComponent::GetCardKind(int card) const {
    return card >= 0 && card < m_cardCount ? m_options[card] : PayKinds::kNone;
}

void CPaymentSelectComponent::Setup(QZ2D::CLayerBase* panel) {
    m_cursorLayers.Release();
    m_panel = panel;
    const CLayerSet::Row cursorRow{WidgetPackage::kModeCredit, "cursor_02"};
    m_cursorLayers.Create({&cursorRow, 1}, m_priority);
    if (!m_panel)
        return;
    // These clips are hidden but still needed: FollowCursor reads the cursor's goals from their
    // screen positions.
    for (int card = 0; card < kCards; ++card)
        m_panel->SetClipVisible(CursorClipName(card).c_str(), false);
    const int options = GetOptionCount();
    for (int card = options; card < static_cast<int>(ui::kPaymentSlots); ++card)
        m_panel->SetClipVisible(CardPath(card).c_str(), false);
    m_cardCount = std::min(options, static_cast<int>(ui::kPaymentSlots));
    for (int card = 0; card < m_cardCount; ++card)
        FillCard(card);
}

void CPaymentSelectComponent::FillCard(int card) {
    const PayKind kind = m_options[card];
    // The price is read once here. Draw shows this record and CanDecide tests it, so the decision
    // rests on the price that the player saw.
    m_priceRecords[card] = GetPayKindPrice(kind);
    m_descriptions[card].SetupOnClip(m_panel, CardPath(card, "text_usr").c_str(), m_priority + 1);
    m_prices[card].SetupOnClip(m_panel, CardPath(card, "pay_usr").c_str(), m_priority + 1);
    m_prices[card].SetAlign(kPriceAlign);

    m_panel->SetClipVisible(CardPath(card).c_str(), true);
    GraphicUtility::SetClipSymbol(m_panel, CardPath(card).c_str(), WidgetPackage::kModeCredit,
                                  GetPayKindClass(kind) == PayClass::Credit ? "fuda_credit" : "fuda_vorlix");
    // Such a kind keeps its background and price but gets no title, icons or description.
    if (!HasCard(kind)) {
        m_descriptions[card].SetText({});
        return;
    }
    const CardLook& look = GetLook(kind);
    m_panel->SetClipTexture(CardPath(card, "title_usr").c_str(), look.title);
    for (int icon = 0; icon < static_cast<int>(look.icons.size()); ++icon) {
        const FixedFormatString<64> path("fuda_%02d_usr/icon%d_usr", card + 1, icon + 1);
        bool shown = look.icons[icon] != nullptr;
        if (icon == 2 && look.wlkThirdIcon)
            shown = shown && IsAppModeWLK();
        if (icon == 1 && look.wlkSecondIcon)
            shown = shown && IsAppModeWLK();
        if (shown)
            m_panel->SetClipTexture(path.c_str(), look.icons[icon]);
        m_panel->SetClipVisible(path.c_str(), shown);
    }
    // Kinds 1 and 2 are also sold in other modes, so the mode has to pick the text here; the look
    // table cannot tell them apart.
    const bool skillAnalyzer = m_mode == gamedata::GameMode::SkillAnalyzer &&
                               (kind == PayKinds::kLightCredit || kind == PayKinds::kLightVorlix);
    m_descriptions[card].SetText(
        GetLocalizedText(skillAnalyzer ? gamedata::TextId::SkillAnalyzerOffer : look.description));
}

void CPaymentSelectComponent::Open() {
    m_runner.ChangeState(&CPaymentSelectComponent::StateFuncOpening);
}

// Asks for the credits afresh, so a card refused a moment ago can be decided once enough coins are
// in.
bool CPaymentSelectComponent::CanDecide() const {
    if (m_cursor == kNoCursor)
        return false;
    const bool inSelection = IsSelecting() || IsRefusing();
    if (m_backOnly && m_cursor == kBackCard + 1)
        return inSelection;
    // The back position is tested first because it has no price record, and it needs no payment.
    const bool payable =
        m_cursor == kBackCard || (m_priceRecords[m_cursor].IsChargeable() && CanPayByCredit(GetCardKind(m_cursor)));
    return inSelection && payable;
}

void CPaymentSelectComponent::PlayCursor(std::string_view label) {
    if (QZ2D::CLayerBase* cursor = GetCursorLayer())
        cursor->SetFrameLabel(label, true, true);
}

void CPaymentSelectComponent::MoveCursor(int direction) {
    QZ2D::CLayerBase* cursor = GetCursorLayer();
    // A turn made before the cursor animation has passed its loop label is dropped, not queued.
    if (!cursor || !cursor->IsPastLabel("loop"))
        return;
    const int old = m_cursor;
    if (m_cursor == kNoCursor) {
        PlayCursor("in");
        cursor->SetVisible(true);
        // The first turn brings the cursor in and moves forward, whichever way the player turned.
        direction = 1;
    }
    int next = m_cursor + direction;
    // Jumps over the empty slots. With two cards and the back position at 4, going right from 1
    // gives 2, then 4; going left from 4 gives 3, then 1.
    if (next >= m_cardCount && next < kBackCard)
        next += (kBackCard - m_cardCount) * direction;
    // In C++ the remainder of a negative number is negative, hence the second step: -1 becomes 4,
    // and 5 becomes 0.
    next = ((next % kCards) + kCards) % kCards;
    // The cursor changes size between a card and the back position, and each direction has its own
    // animation.
    if (next == kBackCard && old != kBackCard)
        PlayCursor("resize_1");
    else if (old == kBackCard && next != kBackCard)
        PlayCursor("resize_2");
    m_cursor = next;
    if (m_cursor != old)
        kCursorSound.Play();
}

void CPaymentSelectComponent::FollowCursor(float factor) {
    QZ2D::CLayerBase* cursor = GetCursorLayer();
    if (!cursor || !m_panel)
        return;
    // Before the first turn there is no position yet, so the first card is the goal.
    const QZ2D::CMovieClip* target = m_panel->GetMovieClip(CursorClipName(std::max(m_cursor, 0)).c_str());
    if (!target)
        return;
    const QZ2D::PointF goal = target->GetScreenPositionF();
    const QZ2D::PointF now = cursor->GetScreenPositionF();
    const float x = std::floor(goal.x + 0.5f);
    const float dy = std::floor(goal.y + 0.5f) - now.y;
    // Only y glides; x takes its goal at once. From 100 away at a factor of 0.4, the rest is 60,
    // 36, 21.6, 13 and 7.8, and the next update lands exactly. A factor of 1 lands at once.
    const float y = std::abs(dy) < kSnapDistance ? now.y + dy : now.y + dy * factor;
    cursor->SetPositionF(x, y);
}

// The choice is stored as the cursor animation starts, so it can be read before the screen has
// closed.
void CPaymentSelectComponent::Decide(PayKind kind, std::string_view label) {
    PlayCursor(label);
    m_chosenKind = kind;
}

void CPaymentSelectComponent::StateFuncOpening() {
    QZ2D::CLayerBase* cursor = GetCursorLayer();
    if (m_runner.IsFirstFrameOfState()) {
        // Hidden, but playing, so that it has reached its loop when the first turn comes.
        if (cursor)
            cursor->Play(false);
        kOpenSound.Play();
        ui::PlayLayerFrom(m_panel, "in");
        if (m_panel)
            m_panel->Play(true);
        return;
    }
    if (!ui::HasLayerReached(m_panel, "loop"))
        return;
    m_cursor = kNoCursor;
    // Puts the hidden cursor on the first card, so that it does not slide in from an old place.
    if (m_panel && cursor) {
        if (const QZ2D::CMovieClip* first = m_panel->GetMovieClip(CursorClipName(0).c_str()))
            cursor->SetPosition(first->GetScreenPosition());
    }
    // A lone card is selected at once, so the start button works without a turn.
    if (m_cardCount == 1) {
        m_cursor = 0;
        PlayCursor("in");
        if (cursor)
            cursor->Play(true);
    }
    m_runner.ChangeState(&CPaymentSelectComponent::StateFuncSelecting);
}

// The order sets the priority: back or time-up, then start, then turning. Back and time-up need no
// cursor and skip the deciding state; m_backOnly switches both off. Start without a cursor falls
// through to the turn.
void CPaymentSelectComponent::StateFuncSelecting() {
    if ((m_back || m_timeUp) && !m_backOnly) {
        Decide(PayKinds::kNone, "decide_2");
        m_runner.ChangeState(&CPaymentSelectComponent::StateFuncClosing);
    } else if (m_start && m_cursor != kNoCursor) {
        if (CanDecide()) {
            // The deciding state does not move the cursor, so it has to be in place before the
            // change.
            FollowCursor(kSnap);
            m_runner.ChangeState(&CPaymentSelectComponent::StateFuncDeciding);
        } else {
            m_runner.ChangeState(&CPaymentSelectComponent::StateFuncRefusing);
        }
    } else if (m_direction != 0) {
        MoveCursor(m_direction);
    }
    FollowCursor(kGlide);
}

// The first update arms the counter and later ones run it down. Buttons and turns have no effect
// meanwhile, as this state does not read them.
void CPaymentSelectComponent::StateFuncRefusing() {
    if (m_runner.IsFirstFrameOfState()) {
        kRefuseSound.Play();
        m_refusalFrames = kRefusalFrames;
        auto& voice = CtrlSound::GetInstance().GetVoicePlayer();
        voice.PlayNow(assets::VoiceCategory::vo001_13_system, kRefusalVoice);
        return;
    }
    if (--m_refusalFrames <= 0)
        m_runner.ChangeState(&CPaymentSelectComponent::StateFuncSelecting);
}

void CPaymentSelectComponent::StateFuncDeciding() {
    if (m_runner.IsFirstFrameOfState()) {
        if (m_cursor == kBackCard) {
            kBackSound.Play();
            Decide(PayKinds::kNone, "decide_2");
        } else {
            kDecideSound.Play();
            Decide(GetCardKind(m_cursor), "decide_1");
        }
        return;
    }
    const QZ2D::CLayerBase* cursor = GetCursorLayer();
    // Either end label will do, as the label depends on the choice. Without a cursor there is
    // nothing to wait for, so the state moves on.
    if (!cursor || cursor->IsAtLabel("decide_1_end") || cursor->IsAtLabel("decide_2_end"))
        m_runner.ChangeState(&CPaymentSelectComponent::StateFuncClosing);
}

void CPaymentSelectComponent::StateFuncClosing() {
    if (m_runner.IsFirstFrameOfState()) {
        // These modes turn a page after a choice, SingleBattle only while the arena is open;
        // backing out plays the plain exit.
        const bool pages = m_mode == gamedata::GameMode::MegamixBattle || m_mode == gamedata::GameMode::ArenaBattle ||
                           (m_mode == gamedata::GameMode::SingleBattle && IsArenaOpen());
        ui::PlayLayerFrom(m_panel, pages && m_chosenKind != PayKinds::kNone ? "page_change" : "out");
        kCloseSound.Play();
        for (int card = 0; card < GetOptionCount() && m_panel; ++card)
            m_panel->SetClipVisible(CardPath(card).c_str(), false);
    }
    FollowCursor(kGlide);
    // Closing lasts a fixed number of updates and does not wait for the panel animation to end.
    if (m_runner.GetFramesInState() >= kClosingFrames) {
        if (QZ2D::CLayerBase* cursor = GetCursorLayer())
            cursor->Stop(false);
        m_runner.ChangeState(&CPaymentSelectComponent::StateFuncClosed);
    }
}

}  // namespace CoinConsumeComponents
