/*
 * Runs the weekly stamp sheet from set-up to the last unlock window. SetupSheet builds the layers
 * and works out the week masks, SetSquare then fills one week at a time, and Open starts the
 * states. These play the sheet in, stamp the week and perhaps the goal, wait, play the sheet out
 * and release the currency, then show the queued items one by one until the queue is empty. The
 * sheet's layers, the reward queue and the jackets are shared by these stages, so the squares must
 * be set after SetupSheet and before Open.
 */
#include "scene/result/total/stamps/weekly_stamp_component.h"

#include <algorithm>
#include <array>

#include "assets/pictures/appeal_card_textures.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/crew/crew_table.h"
#include "gamedata/text/translations.h"
#include "host/zel/time.h"
#include "io/input.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/digit_clips.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "scene/result/total/stamps/stamp_sheet_opening.h"
#include "scene/result/total/stamps/stamp_sheet_pictures.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/windows/item_unlock_window.h"

namespace {

constexpr int kPackage = 91;
constexpr int kStampSound = 126;
constexpr std::uint32_t kWaitFrames = 601;
constexpr std::uint32_t kWeekSeconds = 518400;
constexpr const char* kDateRangeFormat = "%2d月%2d日 ～ %2d月%2d日"_sjis;
constexpr int kMostShownAmount = 9999;
constexpr std::array<const char*, 10> kAmountDigits = {"suji1_0", "suji1_1", "suji1_2", "suji1_3", "suji1_4",
                                                       "suji1_5", "suji1_6", "suji1_7", "suji1_8", "suji1_9"};
constexpr const char* kFirstAmount[] = {"bonus1_1000_usr", "bonus1_0100_usr", "bonus1_0010_usr", "bonus1_0001_usr"};
constexpr const char* kSecondAmount[] = {"bonus2_1000_usr", "bonus2_0100_usr", "bonus2_0010_usr", "bonus2_0001_usr"};

// Weeks count from 0 in the code and from 1 in the clip names: week 0 with "stamp_%02d_usr" is
// "stamp_01_usr".
std::string WeekClip(const char* format, int week) {
    return FormatString(format, week + 1);
}

// A given kind wins. Without one, blocks go before packets, so a square with both becomes 'b', and
// a square with neither stays 0.
char DeriveKind(const CTotalResultWeeklyStampBonusComponent::WeeklySquare& square) {
    if (square.kind != 0)
        return square.kind;
    return square.blocks != 0 ? 'b' : square.packets > 0 ? 'p' : 0;
}

// Packets take the first row of digits and blocks the second, but blocks alone move up to the
// first row. The icon is set only when a single currency is shown. Values above 9999 are shown as
// 9999, since a row has four digits; the amount paid is not changed by this.
void SetBonusAmounts(QZ2D::CMovieClip& bonus, int packets, int blocks) {
    const auto write = [&](std::span<const char* const> clips, int value) {
        GraphicUtility::SetDigitClips(std::min(value, kMostShownAmount), &bonus, clips, kAmountDigits, true);
    };
    if (packets != 0) {
        write(kFirstAmount, packets);
        if (blocks != 0)
            write(kSecondAmount, blocks);
        else if (QZ2D::CMovieClip* icon = bonus.GetChild("bonus_pcblc_usr"))
            icon->SetTextureByName("pc");
    } else if (blocks != 0) {
        write(kFirstAmount, blocks);
        if (QZ2D::CMovieClip* icon = bonus.GetChild("bonus_pcblc_usr"))
            icon->SetTextureByName("blc");
    }
}

bool IsSkipHeld() {
    return IOUtility::IsHeld(IO::Switch::Start);
}

/// A navigator shows its picture, a crew of icons only its icon; other crews show nothing.
void ShowCrew(QZ2D::CMovieClip& bonus, const CTotalResultWeeklyStampBonusComponent::WeeklySquare& square, bool goal) {
    // The id is checked against the table's range first; an id outside it is treated like a crew
    // that is not there.
    const CrewData* crew =
        square.itemId >= 0 && square.itemId < gamedata::kCrewIdCount ? GetCrewData(square.itemId, 0) : nullptr;
    if (!crew || (crew->kind != gamedata::CrewKind::Navigator && crew->kind != gamedata::CrewKind::IconOnly))
        return;
    const bool navigator = crew->kind == gamedata::CrewKind::Navigator;
    bonus.SetFrameLabel(navigator ? (goal ? "b07" : "b09") : (goal ? "b08" : "b06"), false, true);
    QZ2D::CMovieClip* picture = bonus.GetChild(navigator ? "crew_usr" : "subcrew_usr");
    if (!picture)
        return;
    // A crew not yet revealed keeps its frame label, so its place on the sheet is there, but the
    // picture stays hidden.
    picture->SetVisible(square.revealed);
    if (square.revealed)
        picture->SetTextureByName(crew->iconImage);
}

}  // namespace

CTotalResultWeeklyStampBonusComponent::CTotalResultWeeklyStampBonusComponent() {
    m_runner.Start(this, &CTotalResultWeeklyStampBonusComponent::StateFuncIdle);
}

CTotalResultWeeklyStampBonusComponent::~CTotalResultWeeklyStampBonusComponent() {
    Release();
}

// The item window is made and released here. The music window belongs to the caller and has to
// outlive its use here; Release does not touch it.
bool CTotalResultWeeklyStampBonusComponent::Create(QZ2D::Priority priority, CMusicUnlockWindow* musicWindow) {
    m_priority = priority;
    m_musicWindow = musicWindow;
    m_itemWindow = std::make_unique<CItemUnlockWindow>();
    m_itemWindow->Initialize(priority);
    return true;
}

// The texts sit on clips of the layers, so they are dropped before the layers are released. The
// destructor calls this too, hence the check for an item window that is already gone.
void CTotalResultWeeklyStampBonusComponent::Release() {
    m_dates.clear();
    m_title = {};
    m_explanation = {};
    m_layers.Release();
    if (m_itemWindow)
        m_itemWindow->Release();
    m_itemWindow.reset();
}

// Clears the sheet but keeps the item window, so a new sheet can be set up without another Create.
// The jackets go after the layers whose clips show them.
void CTotalResultWeeklyStampBonusComponent::Reset() {
    m_dates.clear();
    m_title = {};
    m_explanation = {};
    m_layers.Release();
    m_jackets.clear();
    m_rewards.Clear();
    m_hold = false;
}

// Ignored while a sheet is running, as this would replace the layers and the queue that its states
// are using. If the layers cannot be made, the week state is set but no goal is queued.
void CTotalResultWeeklyStampBonusComponent::SetupSheet(const Sheet& sheet) {
    if (!IsIdle())
        return;
    m_state = scene::MakeWeeklySheetState(sheet.weekCount, sheet.storedMask, sheet.newMask);
    m_squares = {};
    m_rewards.Clear();
    const CLayerSet::Row rows[] = {{kPackage, "stamp_get", 1, GraphicUtility::kCreateDefault, false},
                                   {kPackage, "stamp_weekly", 1, GraphicUtility::kCreateDefault, false}};
    // The last sheet's layers go first, and with them the last clips that showed its jackets.
    const bool created = m_layers.Create(rows, m_priority);
    m_jackets.clear();
    if (!created)
        return;
    m_layers.Stop();
    QZ2D::CLayerBase* layer = GetSheetLayer();
    layer->SetPosition(0, 0);
    scene::SetupStampSheetPictures(layer, sheet.firstImage, sheet.secondImage);
    m_title.SetupOnClip(layer, "font_usr", m_priority, "[sz:36]" + sheet.title, vem::kWhite, true);
    m_explanation.SetupOnClip(layer, "explain_usr", m_priority, "[sz:24]" + sheet.explanation, vem::kWhite, true);
    // Both texts stay hidden until OpenStampSheet shows them together with the way in.
    m_title.SetVisible(false);
    m_explanation.SetVisible(false);
    const WeeklySquare goal{0, 0, sheet.goalItemId, sheet.goalKind, true};
    SetSquareBonus("stamp_goal_usr", goal, true);
    // The goal pays no currency, only its item. It is queued here, before the first SetSquare, so
    // it is announced ahead of the weeks' items.
    if (m_state.goalComplete)
        m_rewards.SetPendingBonus(0, 0, static_cast<std::uint32_t>(sheet.goalItemId), sheet.goalKind, true);
    GraphicUtility::SetClipSymbol(layer, "weekly_bg_usr", kPackage, sheet.background == 1 ? "bg_hanabi" : "bg_white");
}

// Weeks outside the sheet are ignored, and so are all weeks when there is no layer. Call it once
// for each week: the amounts add up, so a second call for a week stamped by this play would pay it
// twice.
void CTotalResultWeeklyStampBonusComponent::SetSquare(int week, const WeeklySquare& given,
                                                      const std::vector<std::uint32_t>& dates) {
    QZ2D::CLayerBase* layer = GetSheetLayer();
    if (!layer || week < 0 || week >= m_state.weekCount)
        return;
    // Every week that this play stamped pays, however many there are.
    if ((m_state.newMask >> week) & 1u)
        m_rewards.SetPendingBonus(given.packets, given.blocks, static_cast<std::uint32_t>(given.itemId), given.kind,
                                  true);
    WeeklySquare& square = m_squares[static_cast<std::size_t>(week)];
    square = given;
    // A negative id names no item, so there is nothing to reveal.
    square.revealed = given.revealed && given.itemId >= 0;
    square.kind = DeriveKind(given);
    layer->SetClipVisible(WeekClip("stamp_closed_%02d_usr", week), false);
    const std::string panel = WeekClip("weekly_date_%02d_usr", week);
    // The panel has layouts for one date or two; with any other number it is left as it is and
    // gets no text.
    if (dates.size() == 1 || dates.size() == 2) {
        GraphicUtility::SetClipSymbol(layer, panel, kPackage, dates.size() == 1 ? "weekly_date_1" : "weekly_date_2");
        for (std::size_t i = 0; i < dates.size(); ++i)
            AddDateText(FormatString("%s/date_%02zu_usr", panel.c_str(), i + 1), dates[i]);
    }
    // Weeks stamped before this play go straight to the resting label; the stamping itself is
    // played later by StateFuncStamp.
    if ((m_state.storedMask >> week) & 1u)
        GraphicUtility::SetClipFrameLabel(layer, WeekClip("stamp_%02d_usr", week), "loop", false, true);
    // The stored square has the derived kind, but drawing uses the given one: a square with kind 0
    // and 30 blocks is kept as 'b' and draws no bonus.
    WeeklySquare shown = square;
    shown.kind = given.kind;
    SetSquareBonus(WeekClip("stamp_%02d_usr", week), shown, false);
}

// The kind picks the frame label, and the label is set before the child clips are looked up. Kinds
// 'a' and 'b' also write amounts; 'c' and 'e' show only their picture. A missing clip or kind 0
// leaves the square as it was.
void CTotalResultWeeklyStampBonusComponent::SetSquareBonus(const std::string& clip, const WeeklySquare& square,
                                                           bool goal) {
    QZ2D::CLayerBase* layer = GetSheetLayer();
    QZ2D::CMovieClip* bonus = layer ? layer->GetMovieClip(clip + "/bonus_usr") : nullptr;
    if (!bonus || square.kind == 0)
        return;
    switch (square.kind) {
        case 'a':
            // An appeal card has one layout with room for amounts and one without.
            bonus->SetFrameLabel(square.packets != 0 || square.blocks != 0 ? "b02" : "b03", false, true);
            SetBonusAmounts(*bonus, square.packets, square.blocks);
            if (QZ2D::CMovieClip* card = bonus->GetChild("appealcard_usr"); card && !square.revealed) {
                card->SetTextureByName("ap_hatena");
            } else if (card) {
                m_card = GetAppealCardTexture(square.itemId);
                card->SetBitmapInfo(m_card.bitmapInfo);
            }
            break;
        case 'b':
            bonus->SetFrameLabel("b01", false, true);
            SetBonusAmounts(*bonus, square.packets, square.blocks);
            break;
        case 'c': ShowCrew(*bonus, square, goal); break;
        case 'e':
            bonus->SetFrameLabel(goal ? "b06" : "b10", false, true);
            if (QZ2D::CMovieClip* jacket = bonus->GetChild("jacket_usr"); jacket && square.revealed) {
                // The list holds on to the jacket while the clip shows it; SetupSheet and Reset
                // clear the list only after the layers are gone.
                const qz2d::VemTexturePtr& picture =
                    m_jackets.emplace_back(scene::LoadRewardJacket(static_cast<std::uint32_t>(square.itemId)));
                if (picture) {
                    jacket->SetBitmapInfo(picture->GetBitmapInfo());
                    jacket->SetVisible(true);
                }
            }
            break;
        default: break;
    }
}

void CTotalResultWeeklyStampBonusComponent::AddDateText(const std::string& clipPath, std::uint32_t date) {
    const ZelDate start = zel_time_to_date_utc(date);
    // The offset is six days of 86400 seconds, so the range includes its last day: a start on the
    // 1st ends on the 7th.
    const ZelDate end = zel_time_to_date_utc(static_cast<std::int64_t>(date) + kWeekSeconds);
    // Each text has its own allocation, so it stays in place when the list grows.
    auto& text = *m_dates.emplace_back(std::make_unique<CULKazariFont>());
    text.SetupOnClip(GetSheetLayer(), clipPath, m_priority);
    // Months count from 0 and need the added 1. A translated format must keep four integer fields
    // in this order: start month, start day, end month, end day.
    text.SetText("[sz:22]" + FormatString(gamedata::TranslateText(kDateRangeFormat).data(), start.month + 1, start.day,
                                          end.month + 1, end.day));
}

// Needs a sheet that was set up; without a layer the opening state falls back to idle on its first
// update.
void CTotalResultWeeklyStampBonusComponent::Open() {
    m_runner.ChangeState(&CTotalResultWeeklyStampBonusComponent::StateFuncOpen);
}

void CTotalResultWeeklyStampBonusComponent::StateFuncOpen() {
    QZ2D::CLayerBase* layer = GetSheetLayer();
    if (!layer) {
        m_runner.ChangeState(&CTotalResultWeeklyStampBonusComponent::StateFuncIdle);
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        scene::OpenStampSheet(m_layers, *layer, m_title, m_explanation);
    }
    // The stamp state begins in its Wait step, which is the right one when this play stamped
    // nothing; otherwise its first frame moves it to Week.
    if (layer->IsPastLabel("loop"))
        m_runner.ChangeState(&CTotalResultWeeklyStampBonusComponent::StateFuncStamp, StampStep::Wait);
}

// The steps run Week, Goal if the sheet is complete, Wait, Close. Goal is reached only from Week,
// so a play without a new stamp goes directly to the wait.
void CTotalResultWeeklyStampBonusComponent::StateFuncStamp() {
    QZ2D::CLayerBase* layer = GetSheetLayer();
    const std::string stamp = WeekClip("stamp_%02d_usr", m_state.animatedWeek);
    if (m_runner.IsFirstFrameOfState() && m_state.animatedWeek >= 0) {
        GraphicUtility::SetClipFrameLabel(layer, stamp, "on", false, true);
        CtrlSound::Play(Sound::Bank::System, kStampSound);
        m_runner.ChangeStep(StampStep::Week);
        return;
    }
    switch (m_runner.GetStep<StampStep>()) {
        case StampStep::Week: {
            const QZ2D::CMovieClip* clip = layer->GetMovieClip(stamp);
            // A missing clip counts as finished, here and for the goal, so the state cannot hang
            // on a label that never comes.
            if (!clip || clip->IsPastLabel("loop"))
                m_runner.ChangeStep(m_state.goalComplete ? StampStep::Goal : StampStep::Wait);
            break;
        }
        case StampStep::Goal: {
            if (m_runner.IsFirstFrameOfStep()) {
                GraphicUtility::SetClipFrameLabel(layer, "stamp_goal_usr", "on", false, true);
                CtrlSound::Play(Sound::Bank::System, kStampSound);
            }
            const QZ2D::CMovieClip* goal = layer->GetMovieClip("stamp_goal_usr");
            if (!goal || goal->IsPastLabel("loop"))
                m_runner.ChangeStep(StampStep::Wait);
            break;
        }
        case StampStep::Wait:
            // START is tested as held, not as newly pressed, so holding it through the stamping
            // ends the wait on its first frame.
            if (m_runner.GetFramesInStep() >= kWaitFrames || IsSkipHeld())
                m_runner.ChangeStep(StampStep::Close);
            break;
        case StampStep::Close: m_runner.ChangeState(&CTotalResultWeeklyStampBonusComponent::StateFuncClose); break;
    }
}

void CTotalResultWeeklyStampBonusComponent::StateFuncClose() {
    QZ2D::CLayerBase* layer = GetSheetLayer();
    if (!layer) {
        m_runner.ChangeState(&CTotalResultWeeklyStampBonusComponent::StateFuncIdle);
        return;
    }
    // Runs every frame of the way out, but pays once: the released total is set to the pending
    // one, and a collector gets only the difference from what it took.
    m_rewards.ReleaseAll();
    if (scene::CloseStampSheet(*layer, m_runner.IsFirstFrameOfState()))
        StartNextReward();
}

// Called when the sheet is out and again after each reward. The front of the queue picks the next
// state, and an empty queue leads to idle.
void CTotalResultWeeklyStampBonusComponent::StartNextReward() {
    m_hold = false;
    scene::ChangeToUnlockState(m_runner, scene::StampUnlockShow::GetNextWindow(m_rewards.Rewards()),
                               &CTotalResultWeeklyStampBonusComponent::StateFuncIdle,
                               &CTotalResultWeeklyStampBonusComponent::StateFuncItemUnlock,
                               &CTotalResultWeeklyStampBonusComponent::StateFuncMusicUnlock);
}

// Handles both unlock states: Step chooses the window by the reward's kind, and when it gives
// false the next reward picks its state.
void CTotalResultWeeklyStampBonusComponent::StateFuncItemUnlock() {
    if (!m_unlocks.Step(m_runner.IsFirstFrameOfState(), m_rewards.Rewards(), m_itemWindow.get(), m_musicWindow))
        StartNextReward();
}

void CTotalResultWeeklyStampBonusComponent::StateFuncMusicUnlock() {
    StateFuncItemUnlock();
}

// The states run first, so texts and item window are updated after any change made in this frame.
// The music window is not updated here; its owner has to do that, as the music state waits for it
// to go idle.
void CTotalResultWeeklyStampBonusComponent::Update() {
    m_runner.Update();
    m_title.Update();
    m_explanation.Update();
    for (const auto& date : m_dates)
        date->Update();
    if (m_itemWindow)
        m_itemWindow->Update();
}

// Draws only the texts and the item window; the sheet's layers and the music window are not drawn
// from here.
void CTotalResultWeeklyStampBonusComponent::Draw() {
    m_title.Draw();
    m_explanation.Draw();
    for (const auto& date : m_dates)
        date->Draw();
    if (m_itemWindow)
        m_itemWindow->Draw();
}
