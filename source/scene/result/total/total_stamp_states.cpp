#include "gamedata/player/player_info.h"
#include "gamedata/stamps/stamp_sheet.h"
#include "scene/result/total/rewards/total_bonuses.h"
#include "scene/result/total/stamps/stamp_sheet_layout.h"
#include "scene/result/total/stamps/weekly_stamp_component.h"
#include "scene/result/total/total_result_panel.h"
#include "scene/result/total/total_result_scene.h"

// The stamp sheets of the total result: they pay while they show, and the totals count along.

namespace {

enum class WeeklyStep { Next, Opening, Stamping, Holding, Reset };

}  // namespace

bool CTotalResultScene::CollectPendingStampBonus(bool all) {
    if (!m_weekly)
        return false;
    StampRewardQueue& rewards = m_weekly->GetRewards();
    if (all)
        rewards.ReleaseAll();
    const int packets = rewards.TakeReleasedPackets();
    const int blocks = rewards.TakeReleasedBlocks();
    if (packets == 0 && blocks == 0)
        return false;
    CreditTotalBonus(GetPlayerInfo(), packets, blocks);
    m_panel->Recount();
    return packets > 0 || blocks > 0;
}

bool CTotalResultScene::SetupWeeklySheet(int index) {
    StampSheet sheet;
    if (!GetStampSheet(index, &sheet, StampSheetKind::Weekly))
        return false;
    const std::optional<std::uint32_t> previous = sheet.ApplyProgress(true);
    if (!previous || IsWeeklySheetFull(sheet.cellCount, *previous))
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
    for (int week = 0; week < std::min(sheet.cellCount, WeeklySheetState::kMostWeeks); ++week) {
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
            if (m_weeklyIndex >= CountStampSheets(StampSheetKind::Weekly)) {
                Pass(&CTotalResultScene::StateFuncStampBonus);
                break;
            }
            if (SetupWeeklySheet(m_weeklyIndex))
                m_runner.ChangeStep(WeeklyStep::Opening);
            ++m_weeklyIndex;
            break;
        case WeeklyStep::Opening:
            if (!m_weekly->IsIdle() && !m_weekly->IsOpening())
                m_runner.ChangeStep(WeeklyStep::Stamping);
            else if (m_weekly->IsIdle() && m_runner.GetFramesInStep() > 0)
                m_runner.ChangeStep(WeeklyStep::Holding);
            break;
        case WeeklyStep::Stamping:
            CollectPendingStampBonus(false);
            if (m_weekly->IsIdle() || m_weekly->IsOpening())
                m_runner.ChangeStep(WeeklyStep::Holding);
            break;
        case WeeklyStep::Holding:
            if (m_runner.IsFirstFrameOfStep())
                m_weekly->SetHold(true);
            CollectPendingStampBonus(false);
            if (!m_weekly->IsHeld()) {
                m_runner.ChangeStep(WeeklyStep::Stamping);
                break;
            }
            if (m_weekly->IsIdle() && (m_panel->IsDone() || m_panel->IsIdle()) && !CollectPendingStampBonus(true))
                m_runner.ChangeStep(WeeklyStep::Reset);
            break;
        case WeeklyStep::Reset:
            m_weekly->Reset();
            m_runner.ChangeStep(WeeklyStep::Next);
            break;
    }
}

void CTotalResultScene::PayStampSheet(const StampSheet& sheet, int position) {
    const int size = StoreStampSheetSize(sheet.cellCount);
    if (size == 0 || position < 0 || position >= size)
        return;
    // Every square keeps its record, also beyond the window of a large sheet, so that its bonus is paid.
    const StampSheetCell& cell = sheet.GetCell(position);
    CreditTotalBonus(GetPlayerInfo(), cell.packetAmount, cell.blockAmount);
    const StampReward reward{cell.kindLetter, static_cast<std::uint32_t>(cell.value)};
    if (reward.kind == 'e')
        GrantChartReward(reward.itemId);
    else
        GrantItemReward(reward);
    m_panel->Recount();
}

void CTotalResultScene::StateFuncStampBonus() {
    LogState("TR.StateFuncStampBonus");
    if (m_runner.IsFirstFrameOfState()) {
        m_stampKind = StampSheetKind::Plain;
        m_stampIndex = 0;
    } else if (!m_panel->IsDone() && !m_panel->IsIdle()) {
        return;
    }
    // One sheet a frame, once the totals have counted the one before: the plain sheets, then the grouped ones.
    const int count = CountStampSheets(m_stampKind);
    while (m_stampIndex < count) {
        StampSheet sheet;
        const bool built = GetStampSheet(m_stampIndex++, &sheet, m_stampKind);
        if (const std::optional<std::uint32_t> position = built ? sheet.ApplyProgress(false) : std::nullopt) {
            PayStampSheet(sheet, static_cast<int>(*position));
            return;
        }
    }
    if (m_stampKind == StampSheetKind::Plain) {
        m_stampKind = StampSheetKind::Grouped;
        m_stampIndex = 0;
        return;
    }
    Pass(&CTotalResultScene::StateFuncCompleteSheet);
}
