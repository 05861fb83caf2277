/*
 * Plays out on a window what a ranked battle did to a rank or a rate. Initialize settles the
 * change and builds the layers from the result; Open fills in the player and starts the states:
 * slide in, run the gauge or count the number, show a rank change if there was one, slide out and
 * go idle. The states share m_settled, whose gaugeShown moves towards gaugeTarget. Initialize has
 * to succeed before Open, and Update has to keep running for the states to move on.
 */
#include "scene/result/panels/arena_rankup_window.h"

#include <algorithm>
#include <cstdlib>

#include "assets/pictures/loose_pictures.h"
#include "gamedata/battle/arena_player_data.h"
#include "gamedata/battle/arena_ranks.h"
#include "gamedata/progress/appeal_card_draw.h"
#include "gamedata/progress/my_display_data.h"
#include "io/input.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace {

namespace Bank = Sound::Bank;
using Display = scene::RankupSettlement::Display;

constexpr int kWindowPackage = 355;
constexpr QZ2D::Priority kWindowOffset = 2;
constexpr QZ2D::Priority kTextOffset = 2;
constexpr int kGaugeLoop = 0;
constexpr int kRankUpSound = 1;
constexpr int kRankDownSound = 2;
constexpr const char* kMegamixColours = "[c:fff184,fffeae,fff184][olc:000000]";
constexpr const char* kRateColours = "[c:fd61ff,7af4ff,ffffff][olc:060324]";

enum class GaugeStep { Wait, Gauge, Numbers, Hold };
enum class ChangeStep { In, Hold, Out };

const char* ChangeSymbol(Display display) {
    return display == Display::RankDown ? "window_rank_down" : display == Display::RankUp ? "window_rank_up" : "";
}

}  // namespace

CResultArenaRankupWindow::CResultArenaRankupWindow(scene::RankupKind kind) : m_kind(kind) {
    m_runner.Start(this, &CResultArenaRankupWindow::StateFuncIdle);
}

CResultArenaRankupWindow::~CResultArenaRankupWindow() {
    Release();
}

// Moves by at most kGaugeStep in either direction and lands on the target without passing it. If
// the step were 10, a gauge at 85 would go to 95 and then to 100 for a target of 100.
int CResultArenaRankupWindow::StepGauge(int shown, int target) {
    return shown + std::clamp(target - shown, -kGaugeStep, kGaugeStep);
}

// Depends on m_settled, so it has no meaning before Initialize has settled the battle. Initialize
// adds the second layer by it and the Hold step picks the next state by it, which keeps
// StateFuncRankChange from running without its layer.
bool CResultArenaRankupWindow::HasChangeLayer() const {
    return m_settled.display == Display::RankUp || m_settled.display == Display::RankDown;
}

bool CResultArenaRankupWindow::Initialize(QZ2D::Priority priority) {
    m_settled = scene::SettleRankup(m_kind);
    m_priority = priority;
    std::vector<CLayerSet::Row> rows{{kWindowPackage, "arena_rankup_window", kWindowOffset}};
    if (HasChangeLayer())
        rows.push_back({kWindowPackage, ChangeSymbol(m_settled.display), 0});
    if (!m_layers.Create(rows, priority))
        return false;
    for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
        if (QZ2D::CLayerBase* layer = m_layers.GetLayer(index)) {
            // The layers stand still until a state plays them from a label.
            layer->Stop(false);
        }
    }
    QZ2D::CLayerBase* window = GetWindowLayer();
    const bool numbers = m_settled.display == Display::Numbers;
    GraphicUtility::SetClipSymbol(window, "gauge_rank_usr", kWindowPackage, numbers ? "gauge_rank_ult" : "gauge_rank");
    m_name = std::make_unique<CULKazariFontMcOff>();
    m_name->SetupOnClip(window, "player_name_usr", priority + kTextOffset);
    if (!numbers) {
        // The bonus needs more than one win in a row: a streak of 1 hides it.
        window->SetClipVisible("gauge_rank_usr/win_bonus_usr", m_settled.winStreakAfter > 1);
    } else {
        m_number = std::make_unique<CULKazariFontMcOff>();
        m_number->SetupOnClip(window, "gauge_rank_usr/num_usr", priority + kTextOffset);
        m_number->SetAlign(TextAlign::kCentered | TextAlign::kMiddle);
        // Shows the old value from the start; the count in StateFuncGauge begins with the same
        // number.
        ShowNumber(m_settled.startValue);
        m_change = std::make_unique<CULKazariFontMcOff>();
        m_change->SetupOnClip(window, "gauge_rank_usr/num_add_usr", priority + kTextOffset);
        m_change->SetAlign(TextAlign::kCentered | TextAlign::kMiddle);
        // The sign is part of the format, so the amount goes in without its own: 1500 to 1380
        // gives "-  120", and no change gives "+    0".
        const int change = m_settled.endValue - m_settled.startValue;
        m_change->SetTextF(change < 0 ? "[f:11][sz:33][c:ff0000][ol:6][olc:240503]-%5d"
                                      : "[f:11][sz:33][c:00e6ff][ol:6][olc:060324]+%5d",
                           std::abs(change));
    }
    m_card.emplace(window, "appeal_card_usr", true, false);
    return true;
}

// The texts and the card were set up on the window layer, so they go before the base class
// releases its part.
void CResultArenaRankupWindow::Release() {
    m_name.reset();
    m_number.reset();
    m_change.reset();
    m_card.reset();
    m_crewIcon.reset();
    CLayeredComponent::Release();
}

void CResultArenaRankupWindow::ShowNumber(int value) {
    if (m_number)
        m_number->SetTextF("[f:11][sz:53][ol:6]%s%05d",
                           m_kind == scene::RankupKind::MegamixRate ? kMegamixColours : kRateColours, value);
}

void CResultArenaRankupWindow::SetRankIcon(QZ2D::CLayerBase* layer, std::string_view clip, std::uint32_t rankId) const {
    // A rank that the icon table lacks leaves the clip as it is.
    if (const auto icon = gamedata::FindArenaRankIcon(static_cast<int>(rankId)))
        ui::SetLayerClipTexture(layer, clip, *icon);
}

void CResultArenaRankupWindow::SetupTexts() {
    QZ2D::CLayerBase* window = GetWindowLayer();
    const gamedata::PlayerDisplayData own = GetMyPlayerDisplayData();
    m_name->SetText("[f:11][sz:46][c:ffffff]" + platform::EscapeMarkup(own.name.empty() ? "GUEST" : own.name));
    m_name->SetOffset(0, -3);
    if (m_card) {
        m_card->appealCardId =
            FindAppealCardDrawSetting(own.appealCardId) ? own.appealCardId : AppealCardView::kDefaultCard;
        m_card->UpdateTitle(own.creatorItemMask);
    }
    m_crewIcon = LoadCrewIconTexture(own.crewId, own.crewCostume);
    if (m_crewIcon)
        window->SetTextureOfClipsNamed("crew_usr", m_crewIcon->GetBitmapInfo());
    const int change = m_settled.endValue - m_settled.startValue;
    // No change picks the rank-up symbol here, but the next call hides the clip.
    GraphicUtility::SetClipSymbol(window, "text_rankup_usr", kWindowPackage,
                                  change >= 0 ? "text_rank_up" : "text_rank_down");
    window->SetClipVisible("text_rankup_usr", change != 0);
    // Both icons begin with the old rank; StateFuncRankChange later puts the new one on rank_usr
    // and leaves this one. A megamix rate counted in numbers has a star on rank_usr instead.
    SetRankIcon(window, "rank_s_usr", m_settled.rankBefore);
    DrawGauge();
    if (m_kind == scene::RankupKind::MegamixRate && m_settled.display == Display::Numbers)
        ui::SetLayerClipTexture(window, "rank_usr", "icon_star_megamix");
    else
        SetRankIcon(window, "rank_usr", m_settled.rankBefore);
}

void CResultArenaRankupWindow::DrawGauge() {
    // A rate counts in numbers on a gauge without its percent labels.
    if (m_settled.display == Display::Numbers)
        return;
    QZ2D::CLayerBase* window = GetWindowLayer();
    QZ2D::CMovieClip* gauge = window ? window->GetMovieClip("gauge_rank_usr") : nullptr;
    if (!gauge)
        return;
    const int span =
        static_cast<int>(gauge->GetLabelFrame("100_per")) - static_cast<int>(gauge->GetLabelFrame("0_per"));
    // Multiplying before dividing keeps the fraction: with a span of 200 frames, half of
    // kFullRankGauge gives frame 100. A frame outside the clip is skipped, and the gauge stays
    // where it was.
    const int frame = span * m_settled.gaugeShown / scene::kFullRankGauge;
    if (frame >= 0 && frame <= static_cast<int>(gauge->GetFrameCount()))
        gauge->SetFrame(static_cast<std::uint32_t>(frame), true, false);
}

// A call while the window is still running, or without a window layer, does nothing. The texts are
// filled in before the first state, so the window slides in complete.
void CResultArenaRankupWindow::Open() {
    if (!IsIdle() || !GetWindowLayer())
        return;
    SetupTexts();
    m_runner.ChangeState(&CResultArenaRankupWindow::StateFuncIn);
}

void CResultArenaRankupWindow::Update() {
    // The state runs before the texts, so a number that it changes is updated in the same frame.
    m_runner.Update();
    for (auto* text : {m_name.get(), m_number.get(), m_change.get()}) {
        if (text)
            text->Update();
    }
    if (m_card)
        m_card->Update();
    DrawGauge();
}

void CResultArenaRankupWindow::Draw() {
    for (auto* text : {m_name.get(), m_number.get(), m_change.get()}) {
        if (text)
            text->Draw();
    }
}

void CResultArenaRankupWindow::StateFuncIn() {
    QZ2D::CLayerBase* window = GetWindowLayer();
    // Done just in the first frame; starting the layer anew in later frames would keep it from
    // reaching "in_end".
    if (m_runner.IsFirstFrameOfState())
        ui::ShowLayerFrom(window, "in");
    if (ui::HasLayerReached(window, "in_end"))
        m_runner.ChangeState(&CResultArenaRankupWindow::StateFuncGauge);
}

void CResultArenaRankupWindow::StateFuncGauge() {
    // Measured within the current step, so the gauge, the number and the hold each have
    // kMaxAnimationMs. Wait does not look at it and depends on the label alone.
    const bool inTime = m_runner.GetMsInStep() <= kMaxAnimationMs;
    switch (m_runner.GetStep<GaugeStep>()) {
        case GaugeStep::Wait:
            if (ui::HasLayerReached(GetWindowLayer(), "gauge_on"))
                m_runner.ChangeStep(m_settled.display == Display::Numbers ? GaugeStep::Numbers : GaugeStep::Gauge);
            break;
        case GaugeStep::Gauge:
            if (m_runner.IsFirstFrameOfStep())
                CtrlSound::Play(Bank::Arena, kGaugeLoop, true);
            // Once the target is reached or the time is up, control falls through to the lines
            // below. They set the target value and stop the looped sound, so both cases end the
            // same way.
            if (inTime && m_settled.gaugeShown != m_settled.gaugeTarget) {
                m_settled.gaugeShown = StepGauge(m_settled.gaugeShown, m_settled.gaugeTarget);
                DrawGauge();
                break;
            }
            CtrlSound::Stop(Bank::Arena, kGaugeLoop);
            m_settled.gaugeShown = m_settled.gaugeTarget;
            DrawGauge();
            m_runner.ChangeStep(GaugeStep::Hold);
            break;
        case GaugeStep::Numbers:
            if (m_runner.IsFirstFrameOfStep()) {
                m_shownNumber = m_settled.startValue;
                CtrlSound::Play(Bank::Arena, kGaugeLoop, true);
            }
            // Counts like the gauge: at most kCountStep a frame in either direction, then a jump
            // to endValue if the time runs out first.
            if (inTime && m_shownNumber != m_settled.endValue) {
                m_shownNumber += std::clamp(m_settled.endValue - m_shownNumber, -kCountStep, kCountStep);
                ShowNumber(m_shownNumber);
                break;
            }
            m_shownNumber = m_settled.endValue;
            ShowNumber(m_shownNumber);
            CtrlSound::Stop(Bank::Arena, kGaugeLoop);
            m_runner.ChangeStep(GaugeStep::Hold);
            break;
        case GaugeStep::Hold:
            // A rank change goes on at once, since its own layer has a Hold step that waits for
            // START. Other displays wait here for START or for the time to run out.
            if (HasChangeLayer())
                m_runner.ChangeState(&CResultArenaRankupWindow::StateFuncRankChange);
            else if (!inTime || IOUtility::IsTriggered(IOUtility::Switch::Start))
                m_runner.ChangeState(&CResultArenaRankupWindow::StateFuncOut);
            break;
    }
}

void CResultArenaRankupWindow::StateFuncRankChange() {
    QZ2D::CLayerBase* change = GetChangeLayer();
    switch (m_runner.GetStep<ChangeStep>()) {
        case ChangeStep::In:
            if (m_runner.IsFirstFrameOfStep()) {
                SetRankIcon(change, "rank_before_usr", m_settled.rankBefore);
                SetRankIcon(change, "rank_after_usr", m_settled.rankAfter);
                ui::ShowLayerFrom(change, "in");
                CtrlSound::Play(Bank::Arena, m_settled.display == Display::RankUp ? kRankUpSound : kRankDownSound);
            }
            if (ui::HasLayerReached(change, "in_end"))
                m_runner.ChangeStep(ChangeStep::Hold);
            break;
        case ChangeStep::Hold:
            if (m_runner.GetMsInStep() > kMaxAnimationMs || IOUtility::IsTriggered(IOUtility::Switch::Start))
                m_runner.ChangeStep(ChangeStep::Out);
            break;
        case ChangeStep::Out:
            if (m_runner.IsFirstFrameOfStep()) {
                ui::PlayLayerFrom(change, "out");
                // The window takes the new rank while the change layer leaves. Its gauge still
                // shows the value reached in the old rank, so it is worked out again from the
                // points within the new one.
                SetRankIcon(GetWindowLayer(), "rank_usr", m_settled.rankAfter);
                m_settled.gaugeShown =
                    scene::CalcRankGauge(Arena::GetArenaPlayerData().GetLastPlaySeason(), m_settled.rankAfter,
                                         Arena::GetArenaPlayerData().GetRankPointInRank());
                DrawGauge();
            }
            if (ui::HasLayerReached(change, "out_end"))
                m_runner.ChangeState(&CResultArenaRankupWindow::StateFuncOut);
            break;
    }
}

void CResultArenaRankupWindow::StateFuncOut() {
    QZ2D::CLayerBase* window = GetWindowLayer();
    if (m_runner.IsFirstFrameOfState())
        ui::PlayLayerFrom(window, "out");
    if (ui::HasLayerReached(window, "out_end")) {
        // Hidden before going idle, so that the window does not stay on the screen at its last
        // frame.
        if (window)
            window->SetVisible(false);
        m_runner.ChangeState(&CResultArenaRankupWindow::StateFuncIdle);
    }
}
