/*
 * Runs the carousel of mode panels as a small state machine that opens the layers, takes turns and
 * the decision, and closes again. Initialize builds the layers, the mode list and the panels once;
 * Redraw then spreads the list over nine slot clips around the cursor and copies the entry under
 * the cursor into the large panel. Inputs last one frame: the owner sets them, the current state
 * reads them and Update clears them. The owner follows the state and reads the chosen mode once
 * the component is closed.
 */
#include "scene/card_entry/mode_select/mode_select_component.h"

#include <algorithm>

#include "assets/sound/sound_control.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/extend_commands.h"
#include "gamedata/registry.h"
#include "gamedata/text/translations.h"
#include "host/ulm/orbcoin.h"
#include "host/zel/time.h"
#include "platform/math/numbers.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "ui/component/widget_assets.h"

using namespace scene;

namespace {

constexpr std::int64_t kDaySeconds = 86400;

// The position of a row is the index given to GetLayer, so the order has to match kCarouselLayer,
// kCurrentLayer and kPaymentLayer.
constexpr CLayerSet::Row kRows[] = {
    {WidgetPackage::kModeCredit, "mode_select", 7},
    {WidgetPackage::kModeCredit, "mode_current", 5},
    {WidgetPackage::kModeCredit, "vorlix_credit", 2},
};

constexpr char kLargeStyle[] = "[f:12][sz:25][c:ffffff][ol:5][olc:000000]";
constexpr char kSmallStyle[] = "[f:12][sz:20][c:c9c9c9][ol:5][olc:000000]";
constexpr char kArenaStyle[] = "[f:12][sz:20][c:ffff00][ol:5][olc:000000]";
constexpr char kChoiceClip[] = "choice_usr";

constexpr ui::SoundCue kDecideSound{Sound::Bank::Decide, 0};
constexpr ui::SoundCue kTurnSound{Sound::Bank::Cursor, 0};
constexpr int kGreetingVoice = 0;
constexpr int kSecondVoice = 1;
constexpr int kSecondVoiceDelayMs = 500;

// The number of rows in the two tables below, one for each list length from 1 to 8. A longer list
// uses the last row.
constexpr int kMaxListed = 8;

/// Which list entry each of the nine slots shows, counted from the cursor, by the length of the list.
constexpr int kOffsets[kMaxListed][CModeSelectComponent::kSlots] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 1, 0, 0, 0, 0}, {0, 1, 2, 0, 1, 2, 0, 0, 0}, {0, 2, 3, 0, 1, 2, 3, 0, 0},
    {2, 3, 4, 0, 1, 2, 3, 0, 0}, {3, 4, 5, 0, 1, 2, 3, 4, 0}, {4, 5, 6, 0, 1, 2, 3, 4, 5}, {5, 6, 7, 0, 1, 2, 3, 4, 5},
};

/// The label that a slot plays after a turn to the left, a redraw and a turn to the right; "" keeps it playing.
struct SlotLabels {
    const char* left;
    const char* still;
    const char* right;
};

constexpr SlotLabels kNon{"non", "non", "non"};
constexpr SlotLabels kKeep{"", "", ""};
constexpr SlotLabels kOutRight{"non", "non", "out"};
constexpr SlotLabels kCentre{"out", "non", "out"};
constexpr SlotLabels kOutLeft{"out", "non", "non"};
constexpr SlotLabels kInRight{"", "", "in"};
constexpr SlotLabels kInLeft{"in", "", ""};

// Must be read together with kOffsets, row by row. With four panels, slot 2 shows offset 3, the
// left neighbour, and slot 5 offset 2. After a turn to the right slots 1 and 3 play "out", slot 5
// plays "in", slots 2 and 4 go on as they are and the rest play "non".
constexpr SlotLabels kLabels[kMaxListed][CModeSelectComponent::kSlots] = {
    {kNon, kNon, kOutRight, kCentre, kOutLeft, kNon, kNon, kNon, kNon},
    {kNon, kNon, kOutRight, kCentre, kInRight, kOutLeft, kNon, kNon, kNon},
    {kNon, kOutRight, kInLeft, kCentre, kInRight, kOutLeft, kNon, kNon, kNon},
    {kNon, kOutRight, kInLeft, kCentre, kKeep, kInRight, kOutLeft, kNon, kNon},
    {kOutRight, kInLeft, kKeep, kCentre, kKeep, kInRight, kOutLeft, kNon, kNon},
    {kOutRight, kInLeft, kKeep, kCentre, kKeep, kKeep, kInRight, kOutLeft, kNon},
    {kOutRight, kInLeft, kKeep, kCentre, kKeep, kKeep, kKeep, kInRight, kOutLeft},
    {kOutRight, kInLeft, kKeep, kCentre, kKeep, kKeep, kKeep, kInRight, kOutLeft},
};

const char* PickLabel(const SlotLabels& labels, int turn) {
    return turn < 0 ? labels.left : turn > 0 ? labels.right : labels.still;
}

bool IsBattle(gamedata::GameMode mode) {
    return mode == gamedata::GameMode::MegamixBattle || mode == gamedata::GameMode::ArenaBattle ||
           mode == gamedata::GameMode::SingleBattle;
}

std::string SlotClipName(int slot) {
    return FormatString("mode_%d_usr", slot);
}

}  // namespace

// The order counts: LayOutPrices needs the finished panels and m_vorlixShown. The session is asked
// only here, so a later check-in doesn't bring up the vorlix prices. When a layer can't be created
// the rest is still set up, and only the return value tells.
bool CModeSelectComponent::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    const bool created = m_layers.Create(kRows, priority);
    m_layers.Stop();
    m_vorlixShown = ulm_orbcoin_query_session_state() == UlmOrbcoinSession::CheckedIn;
    m_modes = BuildModeList();
    BuildPanels();
    LayOutPrices();
    m_runner.Start(this, &CModeSelectComponent::StateFuncClosed);
    return created;
}

// The texts are set up on clips of the layers, so they go before the layers do.
void CModeSelectComponent::Release() {
    m_slotTexts = {};
    m_currentTexts = {};
    m_arenaText = {};
    m_layers.Release();
}

// Runs only from Initialize, so prices and states stay as they were then; Update refreshes nothing
// but the waiting flag. The panels keep the order of m_modes.
void CModeSelectComponent::BuildPanels() {
    m_panels.clear();
    for (const gamedata::GameMode mode : m_modes)
        m_panels.push_back(BuildModePanel(mode, m_availability));
}

void CModeSelectComponent::LayOutPrices() const {
    FontSet& font = FontEx::GetDefaultFont();
    for (const ModePanel& panel : m_panels) {
        // A price appears small in a slot and large once its mode is at the centre, and the two
        // styles differ in size, so both are laid out.
        for (const char* style : {kSmallStyle, kLargeStyle}) {
            font.LayoutText(FormatPriceRange(panel.minCredit, panel.maxCredit, false, style));
            if (m_vorlixShown)
                font.LayoutText(FormatPriceRange(panel.minVorlix, panel.maxVorlix, true, style));
        }
    }
    // And the room of the set's first cached layouts, which those of the first frame to show them would make.
    font.PrepareLayouts();
}

void CModeSelectComponent::Update() {
    // Runs before the inputs are cleared at the end, so the state sees what the owner set for this
    // frame.
    m_runner.Update();
    for (PanelTexts& texts : m_slotTexts) {
        texts.credit.Update();
        texts.vorlix.Update();
    }
    m_currentTexts.credit.Update();
    m_currentTexts.vorlix.Update();
    m_arenaText.Update();

    bool changed = false;
    for (ModePanel& panel : m_panels) {
        const bool waiting = m_availability.areOpponentsWaiting && m_availability.areOpponentsWaiting(panel.mode);
        // Stores the new answer and compares it with the old one in a single step. The |= keeps
        // the loop going after the first change, so each panel is brought up to date before the
        // one redraw.
        changed |= std::exchange(panel.opponentsWaiting, waiting) != waiting;
    }
    if (changed)
        Redraw(0);
    // Clears the inputs, so that a press or a turn acts once even if the owner sets nothing in the
    // next frame.
    SetInputs(0, false, false);
}

void CModeSelectComponent::Draw() {
    for (PanelTexts& texts : m_slotTexts) {
        texts.credit.Draw();
        texts.vorlix.Draw();
    }
    m_currentTexts.credit.Draw();
    m_currentTexts.vorlix.Draw();
    m_arenaText.Draw();
}

// Only starts the exit animation; the state doesn't change. HaveClipsLeft tells when both layers
// have reached "out_end".
void CModeSelectComponent::Close() {
    PlayBoth("out");
}

void CModeSelectComponent::PlayBoth(std::string_view label) {
    for (const int index : {kCarouselLayer, kCurrentLayer}) {
        if (QZ2D::CLayerBase* layer = m_layers.GetLayer(index)) {
            layer->SetFrameLabel(label, false, true);
            layer->Play(true);
        }
    }
}

bool CModeSelectComponent::HaveBothReached(std::string_view label) const {
    return ui::HasLayerReached(m_layers.GetLayer(kCarouselLayer), label) &&
           ui::HasLayerReached(m_layers.GetLayer(kCurrentLayer), label);
}

bool CModeSelectComponent::HaveClipsLeft() const {
    return HaveBothReached("out_end");
}

// Refills one clip completely, because the same slot shows a different mode after each turn:
// whatever the new mode lacks has to be hidden, or the previous mode's picture would stay.
void CModeSelectComponent::FillPanel(QZ2D::CLayerBase* layer, const std::string& clip, const ModePanel& panel,
                                     PanelSize size, PanelTexts& texts) {
    if (!layer)
        return;
    const bool small = size == PanelSize::Small;
    layer->SetClipVisible(clip + "/none_usr", panel.state != ModePanelState::Selectable);
    const char* paySymbol = small ? (m_vorlixShown ? "pay_s_credit_vorlix" : "pay_s_credit")
                                  : (m_vorlixShown ? "pay_credit_vorlix" : "pay_credit");
    // Comes before the price texts, which are set up on the children of this clip.
    GraphicUtility::SetClipSymbol(layer, clip + "/pay_usr", WidgetPackage::kModeCredit, paySymbol);
    for (const auto& [child, picture] : {std::pair{"/title_usr", GetModeTitlePicture(panel, size)},
                                         std::pair{"/text_usr", GetModeTextPicture(panel, size)}}) {
        layer->SetClipVisible(clip + child, !picture.empty());
        if (!picture.empty())
            layer->SetClipTexture(clip + child, picture);
    }
    const char* style = small ? kSmallStyle : kLargeStyle;
    const QZ2D::Priority textPriority = m_priority + (small ? 6 : 4);
    texts.credit.SetupOnClip(layer, clip + "/pay_usr/credit_usr", textPriority,
                             FormatPriceRange(panel.minCredit, panel.maxCredit, false, style));
    if (m_vorlixShown)
        texts.vorlix.SetupOnClip(layer, clip + "/pay_usr/vorlix_usr", textPriority,
                                 FormatPriceRange(panel.minVorlix, panel.maxVorlix, true, style));
    const std::string matching = clip + "/matching_usr";
    layer->SetClipVisible(matching, IsBattle(panel.mode));
    if (IsBattle(panel.mode))
        GraphicUtility::SetClipFrameLabel(layer, matching, panel.opponentsWaiting ? "on" : "off", true, true);
}

// Slots are counted from the cursor and wrapped round the list: with five panels and the cursor on
// entry 4, slot 4 has offset 1, and 5 wraps to entry 0. The cursor must therefore have its new
// value before this is called with the turn's direction.
void CModeSelectComponent::Redraw(int turn) {
    const int count = static_cast<int>(m_panels.size());
    if (count == 0)
        return;
    const int row = std::min(count, kMaxListed) - 1;
    QZ2D::CLayerBase* carousel = m_layers.GetLayer(kCarouselLayer);
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::string clip = SlotClipName(slot);
        const char* label = PickLabel(kLabels[row][slot], turn);
        if (*label)
            GraphicUtility::SetClipFrameLabel(carousel, clip, label, false, true);
        const int offset = kOffsets[row][slot];
        const int entry = WrapIndex(m_cursor + offset, count);
        FillPanel(carousel, clip, m_panels[entry], PanelSize::Small, m_slotTexts[slot]);
        // Column 3 of kOffsets is 0 in every row, so the centre slot holds the entry under the
        // cursor. Other slots can have offset 0 too, and the slot test keeps them from filling the
        // large panel again.
        if (offset == 0 && slot == kCentreSlot)
            FillPanel(m_layers.GetLayer(kCurrentLayer), kChoiceClip, m_panels[entry], PanelSize::Large, m_currentTexts);
    }
}

void CModeSelectComponent::UpdateArenaNotice() {
    QZ2D::CLayerBase* layer = m_layers.GetLayer(kCurrentLayer);
    if (!layer)
        return;
    const CArenaInfoGameData& arena = gamedata::GameData<CArenaInfoGameData>();
    const bool shown = arena.isOpen && gamedata::GetPlayerInfo().hasCard;
    layer->SetClipVisible("open_arena_usr", shown);
    // The championship's notice: while one runs, for a player who takes part.
    layer->SetClipVisible("open_ztc_usr", GetMaxChampionshipCourseId() > 0 && !gamedata::GetPlayerInfo().ztcId.empty());
    // Draw draws the arena text whether or not the notice is visible, so the text is emptied
    // besides hiding the clip.
    if (!shown) {
        m_arenaText.SetText({});
        return;
    }
    const ZelDate start = zel_time_to_date(arena.timeStart);
    // The last day shown is one day before timeEnd: an end at midnight at the start of the 8th is
    // printed as the 7th.
    const ZelDate end = zel_time_to_date(static_cast<std::int64_t>(arena.timeEnd) - kDaySeconds);
    m_arenaText.SetupOnClip(layer, "open_arena_usr/text_usr", m_priority + 4);
    // The year counts from 1900 and the month from 0, so 125 and 0 print as 2025.01.
    m_arenaText.SetTextF(gamedata::TranslateText("%s%04d.%02d.%02d～%04d.%02d.%02d"_sjis).data(), kArenaStyle,
                         start.year + 1900, start.month + 1, start.day, end.year + 1900, end.month + 1, end.day);
    for (int kind = 0; kind <= CArenaInfoGameData::kLastMatchKind; ++kind)
        layer->SetClipVisible(FormatString("open_arena_usr/format_usr/mode_%d", kind),
                              arena.rankMatchTargets.contains(kind));
}

// Passes over panels that are not Selectable: with only entries 0 and 3 of four selectable, a turn
// to the right from 0 ends on 3. If no other entry qualifies, the loop comes back to the old one
// and the turn ends without sound or animation.
void CModeSelectComponent::MoveCursor(int direction) {
    const int count = static_cast<int>(m_panels.size());
    if (count <= 1)
        return;
    const int old = m_cursor;
    do {
        m_cursor = WrapIndex(m_cursor + direction, count);
    } while (m_panels[m_cursor].state != ModePanelState::Selectable && m_cursor != old);
    if (m_cursor == old)
        return;
    PlayBoth(direction < 0 ? "scroll1" : "scroll2");
    kTurnSound.Play();
    Redraw(direction);
}

void CModeSelectComponent::StateFuncOpening() {
    if (m_runner.IsFirstFrameOfState()) {
        m_chosenMode = gamedata::GameMode::None;
        PlayBoth("in");
        // Holds until StateFuncClosing has run once. When the list opens again after a payment
        // without a choice, there is no greeting and the cursor stays where it was.
        if (m_firstOpen) {
            auto& voice = CtrlSound::GetInstance().GetVoicePlayer();
            voice.PlayNow(assets::VoiceCategory::vo001_03_modeselect, kGreetingVoice);
            voice.Play(assets::VoiceCategory::vo001_03_modeselect, kSecondVoice, {kSecondVoiceDelayMs});
            const auto last = static_cast<gamedata::GameMode>(gamedata::GetPlayerParam(gamedata::Param::LastGameMode));
            const auto found = std::ranges::find(m_panels, last, &ModePanel::mode);
            // A last mode that is not in the list, or not selectable now, falls back to entry 0.
            m_cursor = found != m_panels.end() && found->state == ModePanelState::Selectable
                           ? static_cast<int>(found - m_panels.begin())
                           : 0;
        }
        Redraw(0);
        UpdateArenaNotice();
        return;
    }
    if (HaveBothReached("loop"))
        m_runner.ChangeState(&CModeSelectComponent::StateFuncSelecting);
}

void CModeSelectComponent::StateFuncSelecting() {
    // Time up beats START and START beats a turn when they fall in the same frame. The chosen mode
    // None is how the owner learns that the time ran out.
    if (m_timeUp) {
        m_chosenMode = gamedata::GameMode::None;
        m_runner.ChangeState(&CModeSelectComponent::StateFuncClosing);
    } else if (m_start && !m_locked && !m_panels.empty()) {
        m_chosenMode = m_panels[m_cursor].mode;
        if (m_chosenMode != gamedata::GameMode::None) {
            kDecideSound.Play();
            m_runner.ChangeState(&CModeSelectComponent::StateFuncDecided);
        }
    } else if (m_direction != 0) {
        MoveCursor(m_direction);
    }
}

void CModeSelectComponent::StateFuncDecided() {
    m_runner.ChangeState(&CModeSelectComponent::StateFuncClosing);
}

// Leaves the clips on screen, since only Close plays their exit; the payment cards can then lie
// over the standing carousel.
void CModeSelectComponent::StateFuncClosing() {
    m_firstOpen = false;
    m_runner.ChangeState(&CModeSelectComponent::StateFuncClosed);
}
