/*
 * Picks the stamp sheets worth showing and plays them in turn as one state of the total result
 * scene. QueueCompleteSheets has to fill m_completeSheets before StateFuncCompleteSheet runs,
 * since that state only takes sheets from the front. StartCompleteSheet decides for each one
 * whether there is something to show, and the state passes on to the achievements when the queue
 * is empty.
 */
#include <algorithm>
#include <bit>

#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "scene/result/total/stamps/complete/comp_stamp_facilitator.h"
#include "scene/result/total/stamps/complete/comp_stamp_view.h"
#include "scene/result/total/total_result_scene.h"

// The completion-stamp sheets that the service sends: those that this credit fills, or that the player has not
// seen yet, play one after another once their progress is stored.

namespace {

constexpr int kExtendTypeCompleteSheet = 19;
constexpr std::uint32_t kNoExtendId = 0xFFFFFFFF;
constexpr QZ2D::Priority kCompleteSheetPriority = 61;
enum class CompleteStep { Next, Playing };

int CountObtainedStamps(const CompStamp::SheetDef& sheet) {
    const auto bits =
        static_cast<std::uint32_t>(gamedata::GetPlayerParam(gamedata::Param::CompleteStampBits[sheet.id]));
    const int tracks = std::min(static_cast<int>(sheet.requirements.size()), CompStamp::kMostTracks);
    // Only bits of tracks the sheet has may count. Three tracks give the mask 7, so stored bits
    // 11101 count as 2. The full size takes all ones directly, because shifting a 32-bit value by
    // 32 is undefined.
    const std::uint32_t counted = tracks >= CompStamp::kMostTracks ? 0xFFFFFFFFu : (1u << tracks) - 1;
    return std::popcount(bits & counted);
}

}  // namespace

void CTotalResultScene::QueueCompleteSheets() {
    m_completeSheets.clear();
    if (!gamedata::GetPlayerInfo().hasCard)
        return;
    for (const ExtendEntry& entry : gamedata::GameData<CExtendGameData>().GetEntries(kExtendTypeCompleteSheet)) {
        if (entry.extend_id == kNoExtendId)
            continue;
        // The definition is spread over five string parameters, so they are joined in order before
        // parsing.
        const std::string text =
            entry.param_str_1 + entry.param_str_2 + entry.param_str_3 + entry.param_str_4 + entry.param_str_5;
        CompStamp::SheetDef sheet = ParseStampSheetDefinition(text);
        if (sheet.id < 0 || sheet.requirements.empty() || sheet.rewards.empty())
            continue;
        // A sheet drops out once its stamps reach the need of its last reward: with a need of 10,
        // nine stamps still queue it and ten do not. This relies on the last reward having the
        // highest need.
        if (CountObtainedStamps(sheet) < sheet.rewards.back().needStamp)
            m_completeSheets.push_back({entry.extend_id, std::move(sheet)});
    }
}

bool CTotalResultScene::StartCompleteSheet(const CompleteSheetEntry& entry) {
    CompStamp::Progress progress(entry.sheet);
    const CompStamp::Result result = CompStamp::ComputeResult(progress, gamedata::GetStageResults());
    bool isNew = !result.newClears.empty();
    // A parameter of 0 marks a sheet not shown before. Setting it to 1 makes this reason count
    // once; later the sheet needs new clears to appear.
    if (PlayerItem* seen = gamedata::GetPlayerItems().FindItem(gamedata::ItemType::StampSheet, entry.extendId);
        seen && seen->param == 0) {
        CPlayerItemGameData::SetItemParam(*seen, 1);
        isNew = true;
    }
    // Leaves m_facilitator as it was, either empty or finished with the sheet before, so the
    // Playing step goes straight on.
    if (!isNew)
        return false;
    // Stored before anything shows, so that leaving early keeps the progress.
    CompStamp::CommitResult(progress, result);
    m_completeView = std::make_shared<CompStamp::CompStampView>(entry.sheet, kCompleteSheetPriority);
    m_facilitator =
        std::make_unique<CompStamp::CompStampFacilitator>(m_completeView, m_unlockWindow.get(), entry.sheet, result);
    return true;
}

void CTotalResultScene::StateFuncCompleteSheet() {
    LogState("TR.StateFuncCompleteSheet");
    switch (m_runner.GetStep<CompleteStep>()) {
        case CompleteStep::Next:
            if (m_completeSheets.empty()) {
                m_facilitator.reset();
                m_completeView.reset();
                Pass(&CTotalResultScene::StateFuncAchievement);
                break;
            }
            // The entry is passed by reference to the front element, so it may be popped only
            // after the call.
            StartCompleteSheet(m_completeSheets.front());
            m_completeSheets.pop_front();
            m_runner.ChangeStep(CompleteStep::Playing);
            break;
        case CompleteStep::Playing:
            if (!m_facilitator || m_facilitator->IsDone())
                m_runner.ChangeStep(CompleteStep::Next);
            break;
    }
}
