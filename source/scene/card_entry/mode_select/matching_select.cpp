/*
 * Runs the card list of a matching panel as a state machine: idle, opening, select, decide when
 * the player confirms, closing, then idle again. The two components at the end build the cards for
 * their battle and hand them to OpenWith, which lays them out and starts the opening. The owner
 * sets the inputs before every Update, because Update clears them once the state has run. The
 * result is taken on a decision or when time runs out, and is meant to be read once the panel is
 * idle. Cards, page clips, texts and cursor share one index that starts at zero.
 */
#include "scene/card_entry/mode_select/matching_select.h"

#include <cmath>
#include <utility>

#include "assets/sound/sound_control.h"
#include "gamedata/battle/arena_player_data.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "io/input.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qzio/hub/device_hub.h"
#include "qzio/touch/touch_manager.h"
#include "ui/component/widget_assets.h"

using namespace scene;

namespace {

constexpr char kPage[] = "page_arena_usr";
constexpr char kCardSymbol[] = "fuda_arena_match";
constexpr char kPeriodStyle[] = "[f:12][sz:20][c:ffff00][ol:5][olc:000000]";
constexpr std::uint32_t kDescriptionAlign = 4;
constexpr std::uint32_t kPeriodAlign = 2;
// Share of the remaining vertical distance that the cursor covers in a frame; kSnap covers all of
// it at once.
constexpr float kGlide = 0.4f;
constexpr float kSnap = 1.0f;
constexpr float kSnapDistance = 10.0f;
constexpr float kCursorLead = 150.0f;
constexpr std::uint32_t kClosingMs = 167;
constexpr int kBackCard = 4;
constexpr int kFirstYear = 1900;
constexpr int kDrawFlagsB = 2;
constexpr int kTouchesToToggle = 3;

constexpr ui::SoundCue kOpenSound{Sound::Bank::TransitionIn, 2};
constexpr ui::SoundCue kCloseSound{Sound::Bank::TransitionOut, 1};
constexpr ui::SoundCue kCursorSound{Sound::Bank::Cursor, 0};
constexpr ui::SoundCue kDecideSound{Sound::Bank::Decide, 1};
constexpr ui::SoundCue kHiddenSound{Sound::Bank::System, 82};
constexpr int kHiddenVoice = 0;

// Card indices start at 0 but the clip names at 01, so card 0 with "text_usr" gives
// "page_arena_usr/fuda_01_usr/text_usr". The string comes back by value, so its c_str() may only
// be used within the same full expression.
FixedFormatString<64> CardPath(int card, const char* child = nullptr) {
    return child ? FixedFormatString<64>("%s/fuda_%02d_usr/%s", kPage, card + 1, child)
                 : FixedFormatString<64>("%s/fuda_%02d_usr", kPage, card + 1);
}

FixedFormatString<64> CursorPath(int card) {
    return FixedFormatString<64>("%s/cursor_%02d_usr", kPage, card + 1);
}

// Rounds to whole pixels, halves upwards: 2.5 becomes 3 and -2.5 becomes -2.
QZ2D::PointF RoundedPosition(const QZ2D::CMovieClip& clip) {
    const QZ2D::PointF at = clip.GetScreenPositionF();
    return {std::floor(at.x + 0.5f), std::floor(at.y + 0.5f)};
}

// The date fields count years from 1900 and months from 0, so year 125 prints as 2025 and month 4
// as 05.
std::string FormatSeasonPeriod() {
    const CArenaInfoGameData& arena = gamedata::GameData<CArenaInfoGameData>();
    const ZelDate first = zel_time_to_date(arena.timeStart);
    // The end time is exclusive: a season that ends at midnight shows the day before as its last.
    // The cast keeps the subtraction signed.
    const ZelDate last = zel_time_to_date(static_cast<std::int64_t>(arena.timeEnd) - gamedata::kSecondsPerDay);
    return FormatString("%s%04d.%02d.%02d`%04d.%02d.%02d", kPeriodStyle, kFirstYear + first.year, first.month + 1,
                        first.day, kFirstYear + last.year, last.month + 1, last.day);
}

// Calling an empty std::function throws, so a question that was not supplied counts as answered
// "no".
bool Asks(const std::function<bool(int)>& question, int value) {
    return question && question(value);
}

}  // namespace

// `firstResult` is what GetResult returns until a card has been taken.
CMatchingSelectPanel::CMatchingSelectPanel(BattleMatchWaits waits, ArenaMatchingMode firstResult)
    : m_waits(std::move(waits)), m_result(firstResult) {
    m_runner.Start(this, &CMatchingSelectPanel::StateFuncIdle);
}

CMatchingSelectPanel::~CMatchingSelectPanel() = default;

bool CMatchingSelectPanel::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    m_runner.Start(this, &CMatchingSelectPanel::StateFuncIdle);
    return true;
}

// The page belongs to the caller, so its pointer is only dropped. With the waits emptied,
// UpdateWaiting returns at once.
void CMatchingSelectPanel::Release() {
    m_descriptions = {};
    m_periods = {};
    m_cursorLayers.Release();
    m_waits = {};
    m_page = nullptr;
}

void CMatchingSelectPanel::Update() {
    m_runner.Update();
    // Inputs last for one frame. Without this, one press would move the cursor on every frame
    // until the owner set new inputs.
    SetInputs(0, false, false);
    for (int card = 0; card < m_cardCount; ++card) {
        m_descriptions[card].Update();
        m_periods[card].Update();
    }
}

void CMatchingSelectPanel::Draw() {
    // The texts are still drawn on the first idle frame after closing, and left out from then on.
    if (IsIdle() && m_runner.GetFramesInState() > 1)
        return;
    for (int card = 0; card < m_cardCount; ++card) {
        m_descriptions[card].Draw();
        m_periods[card].Draw();
    }
}

// Can be called again for a new list: the cursor, its layer and the log flag are reset first.
// Nothing can be chosen until StateFuncOpening has finished.
void CMatchingSelectPanel::OpenWith(QZ2D::CLayerBase* page, std::vector<MatchingCard> cards, bool rankOpen) {
    m_page = page;
    m_cards = std::move(cards);
    m_rankOpen = rankOpen;
    m_cursor = kNoCard;
    m_readyLogged = false;
    m_cursorLayers.Release();
    const CLayerSet::Row cursorRow{WidgetPackage::kModeCredit, "cursor_02"};
    m_cursorLayers.Create({&cursorRow, 1}, m_priority);
    // The cursor's picture is drawn about its middle already, as the card placeholders' positions expect.
    if (QZ2D::CLayerBase* cursor = GetCursorLayer())
        cursor->SetDrawFlagsB(kDrawFlagsB);
    // Only a count is kept, and the cards are then read from the front, so enabled cards must come
    // before disabled ones in `cards`. The count stops at the four slots that the page and the
    // text arrays have.
    m_cardCount = static_cast<int>(std::ranges::count_if(m_cards, &MatchingCard::enabled));
    m_cardCount = std::min(m_cardCount, kCardSlots);
    if (m_page) {
        for (int card = 0; card < kCardSlots; ++card) {
            // The cursor placeholders are only markers. They stay hidden, but FollowCursor still
            // reads their positions.
            m_page->SetClipVisible(CursorPath(card).c_str(), false);
            if (card >= m_cardCount)
                m_page->SetClipVisible(CardPath(card).c_str(), false);
        }
    }
    RefreshCardTexts();
    m_runner.ChangeState(&CMatchingSelectPanel::StateFuncOpening);
}

// Fills in every card in use from its mode and the hidden ultimate flag. It runs at opening and
// again after the flag is toggled, so it has to set both the shown and the hidden state of each
// part.
void CMatchingSelectPanel::RefreshCardTexts() {
    if (!m_page)
        return;
    const int rule = gamedata::GameData<CArenaInfoGameData>().rule;
    for (int card = 0; card < m_cardCount; ++card) {
        const MatchingCardLook look = GetMatchingCardLook(m_cards[card].mode, m_hiddenUltimate);
        m_descriptions[card].SetupOnClip(m_page, CardPath(card, "text_usr").c_str(), m_priority + 1);
        m_descriptions[card].SetAlign(kDescriptionAlign);
        m_periods[card].SetupOnClip(m_page, CardPath(card, "text_day_usr").c_str(), m_priority + 1);
        m_periods[card].SetAlign(kPeriodAlign);
        m_page->SetClipVisible(CardPath(card).c_str(), true);
        if (m_cards[card].enabled)
            GraphicUtility::SetClipSymbol(m_page, CardPath(card).c_str(), WidgetPackage::kModeCredit, kCardSymbol);
        m_page->SetClipTexture(CardPath(card, "title_usr").c_str(), look.title);
        // A look marked ruleByEvent shows its rule only while the vote mode event is on; other
        // looks go by ruleShown alone. A look without a picture of its own takes the season's.
        const bool ruleShown =
            look.ruleShown && (!look.ruleByEvent || IsEventEnabled(EventSwitchId::ARENA_VOTE_MODE_ENABLE));
        if (ruleShown)
            m_page->SetClipTexture(CardPath(card, "mode_usr").c_str(),
                                   look.rule ? look.rule : GetSeasonRulePicture(rule));
        m_page->SetClipVisible(CardPath(card, "mode_usr").c_str(), ruleShown);
        m_page->SetClipVisible(CardPath(card, "flash_usr").c_str(), look.flash);
        m_page->SetClipVisible(CardPath(card, "matching_usr").c_str(), m_cards[card].showsWaiting);
        m_descriptions[card].SetText(GetLocalizedText(look.description));
        m_page->SetClipVisible(CardPath(card, "text_day_usr").c_str(), look.period);
        m_periods[card].SetText(look.period ? FormatSeasonPeriod() : std::string());
    }
}

void CMatchingSelectPanel::ReplayPage() {
    if (QZ2D::CMovieClip* page = m_page ? m_page->GetMovieClip(kPage) : nullptr)
        page->SetFrameLabel("in", true, true);
}

// Plays "on" or "off" only when a card's state changes, since setting the label every frame would
// keep restarting the animation. A card is waiting when any of its kinds is; a local card has no
// kinds and so never is.
void CMatchingSelectPanel::UpdateWaiting() {
    if (!m_waits.isWaiting)
        return;
    for (int card = 0; card < m_cardCount; ++card) {
        MatchingCard& entry = m_cards[card];
        const bool waiting = std::ranges::any_of(entry.matchingKinds, m_waits.isWaiting);
        QZ2D::CMovieClip* mark = m_page ? m_page->GetMovieClip(CardPath(card, "matching_usr").c_str()) : nullptr;
        if (mark && waiting != entry.lastWaiting)
            mark->SetFrameLabel(waiting ? "on" : "off", true, true);
        entry.lastWaiting = waiting;
    }
}

void CMatchingSelectPanel::PlayCursor(std::string_view label) {
    if (QZ2D::CLayerBase* cursor = GetCursorLayer())
        cursor->SetFrameLabel(label, true, true);
}

// Moves are ignored until the cursor animation has reached "loop", so a move made during its "in"
// animation is lost rather than queued.
void CMatchingSelectPanel::MoveCursor(int delta) {
    QZ2D::CLayerBase* cursor = GetCursorLayer();
    if (!cursor || !cursor->IsPastLabel("loop"))
        return;
    if (m_cursor == kNoCard) {
        PlayCursor("in");
        cursor->SetColorMulPercent(100, 1.0f, 1.0f, 1.0f);
        cursor->Play(true);
    }
    const int old = m_cursor;
    m_cursor = MoveMatchingCursor(m_cursor, delta, m_cardCount);
    if (m_cursor == kBackCard)
        PlayCursor("resize_1");
    else if (old == kBackCard)
        PlayCursor("resize_2");
    // A move against either end of the list leaves the index as it was and makes no sound.
    if (m_cursor != old)
        kCursorSound.Play();
}

// Sets x directly and glides only in y. With factor 0.4 and 100 pixels to go, the steps are 40,
// 24, 14, 8 and 5, and the last 9 pixels are taken at once. Without that snap the cursor would
// stop short, because a step for 2 pixels truncates to 0.
void CMatchingSelectPanel::FollowCursor(float factor) {
    QZ2D::CLayerBase* cursor = GetCursorLayer();
    const QZ2D::CMovieClip* target =
        m_page && m_cursor != kNoCard ? m_page->GetMovieClip(CursorPath(m_cursor).c_str()) : nullptr;
    if (!cursor || !target)
        return;
    const QZ2D::PointF goal = RoundedPosition(*target);
    const QZ2D::PointF now = cursor->GetScreenPositionF();
    const float dy = goal.y - now.y;
    cursor->SetPositionF(goal.x, std::abs(dy) < kSnapDistance ? goal.y : now.y + std::trunc(dy * factor));
}

// Leaves the earlier result in place when the cursor is on no card.
void CMatchingSelectPanel::TakeResult() {
    if (m_cursor >= 0 && m_cursor < m_cardCount)
        m_result = GetDecidedMatchingMode(m_cards[m_cursor], m_hiddenUltimate);
}

// The first frame only starts the animation; later frames wait for "in_end". If the page clip is
// missing there is no wait, so the panel cannot hang here.
void CMatchingSelectPanel::StateFuncOpening() {
    QZ2D::CLayerBase* cursor = GetCursorLayer();
    QZ2D::CMovieClip* page = m_page ? m_page->GetMovieClip(kPage) : nullptr;
    if (m_runner.IsFirstFrameOfState()) {
        if (cursor)
            cursor->SetVisible(false);
        kOpenSound.Play();
        if (page)
            page->SetFrameLabel("in", true, true);
        return;
    }
    if (page && !page->IsPastLabel("in_end"))
        return;
    m_cursor = m_cardCount > 0 ? GetFirstMatchingCard(m_cards, m_rankOpen) : kNoCard;
    const QZ2D::CMovieClip* first = m_page ? m_page->GetMovieClip(CursorPath(0).c_str()) : nullptr;
    if (cursor && first) {
        // The cursor starts to the left of the first card, and the first FollowCursor of the
        // selection brings it onto its target.
        const QZ2D::PointF at = RoundedPosition(*first);
        cursor->SetPositionF(at.x - kCursorLead, at.y);
    }
    PlayCursor("in");
    if (cursor) {
        cursor->SetColorMulPercent(100, 1.0f, 1.0f, 1.0f);
        cursor->Play(true);
    }
    m_runner.ChangeState(&CMatchingSelectPanel::StateFuncSelect);
}

// Time running out comes before the start button, and the start button before a move, so a press
// and a direction in the same frame decide on the card shown.
void CMatchingSelectPanel::StateFuncSelect() {
    UpdateWaiting();
    const QZ2D::CLayerBase* cursorLayer = GetCursorLayer();
    // The exchange comes last in the condition, so the flag is set only once "loop" is reached,
    // and the line is logged once per opening.
    if (cursorLayer && cursorLayer->IsPastLabel("loop") && !std::exchange(m_readyLogged, true))
        zel_log_info("ModeSelect", "the matching list takes the choice");
    const bool onCard = m_cursor >= 0 && m_cursor < m_cardCount;
    // Goes straight to closing, without StateFuncDecide, so the result must be taken here and no
    // decide sound is played.
    if (m_timeUp) {
        TakeResult();
        PlayCursor("decide_1");
        m_runner.ChangeState(&CMatchingSelectPanel::StateFuncClosing);
        return;
    }
    if (m_start && onCard && m_cards[m_cursor].enabled) {
        // Finishes any glide at once, so that the decide animation plays on the chosen card.
        FollowCursor(kSnap);
        m_runner.ChangeState(&CMatchingSelectPanel::StateFuncDecide);
        return;
    }
    if (m_direction != 0)
        MoveCursor(m_direction);
    UpdateHiddenCommand();
    FollowCursor(kGlide);
}

// Takes the result on the first frame, then waits for the cursor animation to end. Without a
// cursor layer it closes at once.
void CMatchingSelectPanel::StateFuncDecide() {
    if (m_runner.IsFirstFrameOfState() && m_cursor >= 0 && m_cursor < kCardSlots) {
        kDecideSound.Play();
        PlayCursor("decide_1");
        TakeResult();
    }
    const QZ2D::CLayerBase* cursor = GetCursorLayer();
    // At or past the end of the section that plays, so that a frame skipped over the label ends it all the same.
    if (!cursor || cursor->IsPastLabel("decide_1_end"))
        m_runner.ChangeState(&CMatchingSelectPanel::StateFuncClosing);
}

void CMatchingSelectPanel::StateFuncClosing() {
    if (m_runner.IsFirstFrameOfState()) {
        if (m_page) {
            m_page->SetFrameLabel("non", false, true);
            if (QZ2D::CMovieClip* page = m_page->GetMovieClip(kPage))
                page->SetFrameLabel("out", true, true);
        }
        kCloseSound.Play();
    }
    // After a time-out the cursor may still be gliding, so it keeps following while the page
    // leaves.
    FollowCursor(kGlide);
    // Closing ends by time, not by a label, so it also ends when the page is missing.
    if (m_runner.GetMsInState() > kClosingMs)
        m_runner.ChangeState(&CMatchingSelectPanel::StateFuncIdle);
}

// The base is initialised before the members, so it copies `waits` before the member moves from
// it. The base uses its copy for waiting players, this class for the event question.
CArenaMatchingSelectComponent::CArenaMatchingSelectComponent(BattleMatchWaits waits)
    : CMatchingSelectPanel(waits, ArenaMatchingMode::ArenaLocal), m_waits(std::move(waits)) {}

CArenaMatchingSelectComponent::~CArenaMatchingSelectComponent() = default;

void CArenaMatchingSelectComponent::Open(QZ2D::CLayerBase* page, std::uint32_t panelKind) {
    namespace K = MatchingPanelKind;
    constexpr int kArenaBattle = 0, kSingleBattle = 1;
    m_panelKind = panelKind;
    m_touches = 0;
    const bool arena = panelKind == K::kArena || panelKind == K::kArenaWithUltimate;
    const bool rankOpen = Asks(m_waits.isBattleEventOpen, arena ? kArenaBattle : kSingleBattle);
    OpenWith(page, BuildArenaMatchingCards(panelKind, rankOpen, Arena::GetArenaPlayerData().GetRankId()), rankOpen);
}

// Works only on the arena kinds: always with the ultimate panel, otherwise only while the event
// switch is on. Letting go of either FX button clears the count, so all the touches must fall
// within one hold.
void CArenaMatchingSelectComponent::UpdateHiddenCommand() {
    namespace K = MatchingPanelKind;
    const bool allowed = m_panelKind == K::kArenaWithUltimate ||
                         (m_panelKind == K::kArena && IsEventEnabled(EventSwitchId::ARENA_LOCAL_ULTIMATE_MATCH_ALWAYS));
    if (!allowed || !IOUtility::IsHeld(IO::Switch::FxL) || !IOUtility::IsHeld(IO::Switch::FxR)) {
        m_touches = 0;
        return;
    }
    // Adds up newly triggered touches, over several frames or within one. Touches beyond the third
    // in the same frame are dropped by the reset below.
    for (const auto& touch : IO::GetDeviceHub().GetTouchManager().LockTouches())
        m_touches += touch->IsTriggered() ? 1 : 0;
    if (m_touches < kTouchesToToggle)
        return;
    m_touches = 0;
    kHiddenSound.Play();
    // The flag must change before RefreshCardTexts, which reads it to choose the local card's
    // title, text and flash.
    SetHiddenUltimate(!IsHiddenUltimate());
    if (IsHiddenUltimate())
        CtrlSound::GetInstance().GetVoicePlayer().PlayNow(assets::VoiceCategory::vo001_13_system, kHiddenVoice);
    RefreshCardTexts();
    ReplayPage();
}

CMegamixMatchingSelectComponent::CMegamixMatchingSelectComponent(BattleMatchWaits waits)
    : CMatchingSelectPanel(waits, ArenaMatchingMode::MegamixEnjoy), m_waits(std::move(waits)) {}

CMegamixMatchingSelectComponent::~CMegamixMatchingSelectComponent() = default;

// Megamix has no panel kinds; only the rank event decides which cards appear.
void CMegamixMatchingSelectComponent::Open(QZ2D::CLayerBase* page) {
    constexpr int kMegamixBattle = 2;
    const bool rankOpen = Asks(m_waits.isBattleEventOpen, kMegamixBattle);
    OpenWith(page, BuildMegamixMatchingCards(rankOpen), rankOpen);
}
