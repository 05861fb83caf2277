/*
 * Runs the stamp sheet part of the total result as two states, first the weekly sheets, then the
 * plain and grouped ones, before passing on to the complete-sheet state. Each frame a state either
 * looks at one more sheet or moves the current show along. A sheet is loaded, its progress applied
 * and its squares copied into a component, which is then opened and followed until it is reset.
 * While a show runs, the rewards its component releases are credited to the player and the panel
 * recounts. A group choice can come before a sheet, and stamps left in a limited group send
 * earlier sheets round again.
 */
#include <algorithm>

#include "gamedata/player/player_info.h"
#include "gamedata/stamps/stamp_sheet.h"
#include "gamedata/stamps/stamp_sheet_data.h"
#include "scene/result/total/rewards/total_bonuses.h"
#include "scene/result/total/stamps/stamp_bonus_component.h"
#include "scene/result/total/stamps/stamp_group_component.h"
#include "scene/result/total/stamps/weekly_stamp_component.h"
#include "scene/result/total/total_result_panel.h"
#include "scene/result/total/total_result_scene.h"
#include "ui/overlays/system_overlay.h"

// The stamp sheets of the total result: they pay while they show, and the totals count along.

namespace {

// Next picks a sheet; the other four steps are the stages of one show and are driven by
// FollowStampShow.
enum class WeeklyStep { Next, Opening, Stamping, Holding, Reset };

}  // namespace

// Plain and Grouped take sheets from m_pendingSheets. The Group steps run a choice and the Sheet
// steps run a show, and both detours end by going back to m_returnStep.
enum class CTotalResultScene::StampStep {
    Plain,
    Grouped,
    GroupOpening,
    GroupChoosing,
    GroupClosing,
    SheetOpening,
    SheetStamping,
    SheetHolding,
    SheetReset,
};

// Drains the reward queues of both components and pays them as one credit. With all set, rewards
// not yet released are released first. The result says whether something was paid, which the
// holding step uses to wait for the panel.
bool CTotalResultScene::CollectPendingStampBonus(bool all) {
    if (!m_stampBonus)
        return false;
    int packets = 0;
    int blocks = 0;
    for (scene::StampRewardQueue* rewards : {&m_weekly->GetRewards(), &m_stampBonus->GetRewards()}) {
        if (all)
            rewards->ReleaseAll();
        packets += rewards->TakeReleasedPackets();
        blocks += rewards->TakeReleasedBlocks();
    }
    // This is called on each frame of stamping and holding, so without this exit the panel would
    // be told to recount even when nothing came in.
    if (packets == 0 && blocks == 0)
        return false;
    scene::CreditTotalBonus(gamedata::GetPlayerInfo(), packets, blocks);
    m_panel->Recount();
    return packets > 0 || blocks > 0;
}

bool CTotalResultScene::SetupWeeklySheet(int index) {
    StampSheet sheet;
    if (!GetStampSheet(index, &sheet, gamedata::StampSheetKind::Weekly))
        return false;
    // Applying the progress returns the mask from before and leaves the new one in sheet.state, so
    // the show gets both. A sheet that was already full beforehand has nothing to present and is
    // skipped.
    const std::optional<std::uint32_t> previous = sheet.ApplyProgress(true);
    if (!previous || scene::IsWeeklySheetFull(sheet.cellCount, *previous))
        return false;
    CTotalResultWeeklyStampBonusComponent::Sheet setup;
    setup.weekCount = sheet.cellCount;
    setup.storedMask = *previous;
    setup.newMask = static_cast<std::uint32_t>(sheet.state);
    setup.title = sheet.name;
    setup.explanation = sheet.secondText;
    setup.firstImage = sheet.firstImage;
    setup.secondImage = sheet.secondImage;
    setup.background = sheet.weeklyBaseAmount;
    setup.goalKind = sheet.weeklyRewardLetter;
    setup.goalItemId = sheet.weeklyRewardCount;
    m_weekly->SetupSheet(setup);
    // The component has room for kMostWeeks squares, so a longer sheet is cut off here.
    for (int week = 0; week < std::min(sheet.cellCount, scene::WeeklySheetState::kMostWeeks); ++week) {
        const StampSheetCell& cell = sheet.GetCell(week);
        m_weekly->SetSquare(week, {cell.packetAmount, cell.blockAmount, cell.value, cell.kindLetter, cell.display},
                            cell.dates);
    }
    m_weekly->Open();
    return true;
}

void CTotalResultScene::StateFuncWeeklyStampBonus() {
    LogState("TR.StateFuncWeeklyStampBonus");
    if (m_runner.IsFirstFrameOfState())
        m_weeklyIndex = 0;
    switch (m_runner.GetStep<WeeklyStep>()) {
        case WeeklyStep::Next:
            if (m_weeklyIndex >= CountStampSheets(gamedata::StampSheetKind::Weekly)) {
                Pass(&CTotalResultScene::StateFuncStampBonus);
                break;
            }
            if (SetupWeeklySheet(m_weeklyIndex))
                m_runner.ChangeStep(WeeklyStep::Opening);
            // The index moves on whether or not the sheet opened. With two sheets and the first
            // already full, one frame rejects index 0, the next opens index 1, and after its reset
            // the index is 2 and the state passes on.
            ++m_weeklyIndex;
            break;
        case WeeklyStep::Opening:
        case WeeklyStep::Stamping:
        case WeeklyStep::Holding:
        case WeeklyStep::Reset: {
            constexpr ShowSteps<WeeklyStep> kShow = {WeeklyStep::Opening, WeeklyStep::Stamping, WeeklyStep::Holding,
                                                     WeeklyStep::Reset};
            if (FollowStampShow(*m_weekly, kShow))
                m_runner.ChangeStep(WeeklyStep::Next);
            break;
        }
    }
}

// Moves one show through its four stages, for either component and either step enum; steps names
// the caller's own values. It returns true only in the reset stage, and the caller must then
// change the step, or the component would be reset again on the next frame.
template <class Component, StateStep Step>
bool CTotalResultScene::FollowStampShow(Component& component, ShowSteps<Step> steps) {
    // Despite the name, this is true while the component is idle or still opening, that is, while
    // it is not presenting stamps.
    const bool shown = component.IsIdle() || component.IsOpening();
    const Step step = m_runner.GetStep<Step>();
    if (step == steps.opening) {
        if (!shown)
            m_runner.ChangeStep(steps.stamping);
        else if (component.IsIdle() && m_runner.GetFramesInStep() > 0)
            m_runner.ChangeStep(steps.holding);
    } else if (step == steps.stamping) {
        CollectPendingStampBonus(false);
        if (shown)
            m_runner.ChangeStep(steps.holding);
    } else if (step == steps.holding) {
        if (m_runner.IsFirstFrameOfStep())
            component.SetHold(true);
        CollectPendingStampBonus(false);
        // The component can drop the hold itself, which means there is more to stamp, so the show
        // goes back a stage.
        if (!component.IsHeld()) {
            m_runner.ChangeStep(steps.stamping);
            return false;
        }
        // The order of the tests matters: the remaining rewards are forced out only once the
        // component and the panel are at rest. If 3 packets are still waiting, they are paid, the
        // call returns true and the step stays; a later frame finds nothing left and moves to the
        // reset.
        if (component.IsIdle() && (m_panel->IsDone() || m_panel->IsIdle()) && !CollectPendingStampBonus(true))
            m_runner.ChangeStep(steps.reset);
    } else if (step == steps.reset) {
        component.Reset();
        return true;
    }
    return false;
}

// Also refreshes the group data for this sheet, which IsSkippedInGroup, SetupStampSheet and
// DeferStampSheet read afterwards, so it has to run before them. A group is offered if it was not
// shown yet and a slot is short, such as 2 owned of 3 required; an empty slot list offers nothing.
bool CTotalResultScene::IsGroupToChoose(int sheetId) {
    if (!m_group || !UpdateStampSheet(static_cast<std::uint32_t>(sheetId), m_group->GetData()))
        return false;
    const StampSheetData& group = m_group->GetData();
    return !group.shownFlag && std::ranges::any_of(group.slots, [](const StampSheetSlot& slot) {
        return slot.ownedCount < slot.requiredCount;
    });
}

// A sheet the group does not list is not skipped.
bool CTotalResultScene::IsSkippedInGroup(int sheetId) const {
    if (!m_group)
        return false;
    const std::vector<StampSheetSlot>& slots = m_group->GetData().slots;
    const auto slot = std::ranges::find(slots, static_cast<std::uint32_t>(sheetId), &StampSheetSlot::id);
    return slot != slots.end() && slot->refreshed;
}

bool CTotalResultScene::SetupStampSheet() {
    // A sheet whose requirement gives no stamp stays as it is: it would otherwise come back after every stamp.
    if (m_stampSheet.state < 1)
        return false;
    const std::optional<std::uint32_t> position = m_stampSheet.ApplyProgress(false);
    if (!position)
        return false;
    const StampSheetData* group = m_group ? &m_group->GetData() : nullptr;
    CTotalResultStampBonusComponent::Sheet setup;
    setup.size = m_stampSheet.cellCount;
    setup.position = static_cast<int>(*position);
    setup.title = m_stampSheet.name;
    setup.explanation = m_stampSheet.secondText;
    // A limited group decides the number of stamps: with state 2 and stampsLeft 5 the show gets 5,
    // without a limit it gets 2.
    setup.stampsToAdd = group && group->hasLimit ? group->stampsLeft : m_stampSheet.state;
    setup.firstImage = m_stampSheet.firstImage;
    setup.secondImage = m_stampSheet.secondImage;
    setup.background = group ? group->backgroundImage : StampSheetData{}.backgroundImage;
    // The callback works on the member, not on a copy, so m_stampSheet must keep this sheet during
    // the show. HandleStampSheet, which loads the next one, runs only in the Plain and Grouped
    // steps.
    m_stampBonus->SetupSheet(setup, [this] { m_stampSheet.ApplyProgress(false); });
    for (int index = 0; index < m_stampSheet.cellCount; ++index) {
        const StampSheetCell& cell = m_stampSheet.GetCell(index);
        m_stampBonus->SetSquare(index, {cell.packetAmount, cell.blockAmount, cell.lCount, cell.kCount, cell.value,
                                        cell.kindLetter, cell.display});
    }
    m_stampBonus->Open();
    return true;
}

// Remembers a handled sheet for another round within the same group. When the group's sheetId
// changes, the list starts afresh, so sheets 0 and 1 noted under one group are dropped when sheet
// 2 arrives under another.
void CTotalResultScene::DeferStampSheet(int index) {
    const std::uint32_t generation = m_group ? m_group->GetData().sheetId.value_or(0) : 0;
    if (generation != m_groupGeneration) {
        m_deferredSheets.clear();
        m_groupGeneration = generation;
    }
    m_deferredSheets.push_back(index);
}

void CTotalResultScene::HandleStampSheet(gamedata::StampSheetKind kind) {
    const int index = m_pendingSheets.front();
    if (!GetStampSheet(index, &m_stampSheet, kind)) {
        m_pendingSheets.pop_front();
        return;
    }
    m_returnStep = m_runner.GetStep<StampStep>();
    if (IsGroupToChoose(m_stampSheet.id)) {
        m_group->Start();
        // The index stays at the front of the queue, so the same sheet is handled again after the
        // choice, this time with the group marked as shown.
        m_runner.ChangeStep(StampStep::GroupOpening);
        return;
    }
    if (!IsSkippedInGroup(m_stampSheet.id) && SetupStampSheet())
        m_runner.ChangeStep(StampStep::SheetOpening);
    // Skipped sheets and those that could not be set up are noted too, since a later round may
    // find them changed.
    DeferStampSheet(index);
    m_pendingSheets.pop_front();
}

void CTotalResultScene::AppendStampSheets(gamedata::StampSheetKind kind) {
    for (int index = 0; index < CountStampSheets(kind); ++index)
        m_pendingSheets.push_back(index);
}

void CTotalResultScene::StateFuncStampBonus() {
    LogState("TR.StateFuncStampBonus");
    if (m_runner.IsFirstFrameOfState()) {
        m_pendingSheets.clear();
        m_deferredSheets.clear();
        AppendStampSheets(gamedata::StampSheetKind::Plain);
    }
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    switch (const StampStep step = m_runner.GetStep<StampStep>()) {
        case StampStep::Plain:
        case StampStep::Grouped:
            // Every return to the grouped sheets looks at all of them again.
            if (step == StampStep::Grouped && m_runner.IsFirstFrameOfStep())
                AppendStampSheets(gamedata::StampSheetKind::Grouped);
            if (!m_pendingSheets.empty())
                HandleStampSheet(step == StampStep::Plain ? gamedata::StampSheetKind::Plain
                                                          : gamedata::StampSheetKind::Grouped);
            else if (step == StampStep::Plain)
                m_runner.ChangeStep(StampStep::Grouped);
            else
                Pass(&CTotalResultScene::StateFuncCompleteSheet);
            break;
        case StampStep::GroupOpening:
            if (!m_group->IsIdle() && !m_group->IsOpening()) {
                if (overlay) {
                    // The countdown starts only now, so the opening does not use up the player's
                    // time.
                    overlay->SetTimeLeft(kCountdownSeconds);
                    overlay->ResumeTimer();
                    overlay->SetOperationLabel("operation_02");
                }
                m_runner.ChangeStep(StampStep::GroupChoosing);
            }
            break;
        case StampStep::GroupChoosing:
            // Without an overlay there is no clock to wait for, so the choice is ended at once.
            if (!overlay || overlay->IsTimeUp())
                m_group->SetTimeUp();
            if (m_group->IsIdle() || m_group->IsOpening())
                m_runner.ChangeStep(StampStep::GroupClosing);
            break;
        case StampStep::GroupClosing:
            if (m_group->IsIdle() && (m_panel->IsIdle() || m_panel->IsDone())) {
                if (overlay) {
                    overlay->HoldTimer();
                    overlay->SetTime(kCountdownSeconds, false);
                    overlay->SetOperationLabel("operation_01");
                }
                // A presentation that ended without a choice leaves the group as it is for this credit.
                m_group->GetData().shownFlag = true;
                m_runner.ChangeStep(m_returnStep);
            }
            break;
        case StampStep::SheetOpening:
        case StampStep::SheetStamping:
        case StampStep::SheetHolding:
        case StampStep::SheetReset: {
            constexpr ShowSteps<StampStep> kShow = {StampStep::SheetOpening, StampStep::SheetStamping,
                                                    StampStep::SheetHolding, StampStep::SheetReset};
            if (!FollowStampShow(*m_stampBonus, kShow))
                break;
            if (m_group) {
                StampSheetData& group = m_group->GetData();
                UpdateStampSheetProgress(group);
                if (group.hasLimit && group.stampsLeft > 0) {
                    // Stamps are left, so the noted sheets, including the one just shown, go ahead
                    // of the rest in their old order: noted 0, 1 and pending 2 become 0, 1, 2. The
                    // list is then emptied because handling them notes them again.
                    m_pendingSheets.insert(m_pendingSheets.begin(), m_deferredSheets.begin(), m_deferredSheets.end());
                    m_deferredSheets.clear();
                }
            }
            m_runner.ChangeStep(m_returnStep);
            break;
        }
    }
}
