/*
 * Keeps the one record of the battle being played and answers report requests from it. Scenes set
 * the requested kind, Start copies the settings and creates the progress objects, and the report
 * source later reads those through GetBattleProgressData. Who sits in the slots is not stored here
 * but asked of the registered matching source on each call.
 */
#include "gamedata/battle/battle_progress_data.h"

#include <algorithm>
#include <utility>

#include "gamedata/report_sources.h"
#include "gamedata/stage/stage_result_game_data.h"

namespace {

// Not owned: whoever sets it must keep it alive until it is replaced or set to null.
const gamedata::IBattleMatchingSource* g_matchingSource = nullptr;

gamedata::MegamixSummary::Turn Summarize(const TurnRecord& record) {
    gamedata::MegamixSummary::Turn turn{.musicId = static_cast<std::uint32_t>(record.card.musicId),
                                        .musicType = static_cast<std::uint32_t>(record.card.chart)};
    for (int slot = 0; slot < gamedata::kBattleSlotCount; ++slot) {
        turn.columns[slot] = {static_cast<std::uint32_t>(record.players[slot].score),
                              static_cast<std::uint32_t>(record.players[slot].kastroLevel)};
    }
    return turn;
}

class BattleReportSource final : public gamedata::IBattleReportSource {
public:
    int GetMatchType() const override { return static_cast<int>(GetBattleProgressData()->GetKind()); }

    bool IsSelectedArenaStage(int stageIndex) const override {
        const auto battle = GetBattleProgressData();
        const auto arena = battle->GetArenaProgress();
        const std::span<const FinishedStage> stages = arena->GetFinishedStages();
        const auto own = std::ranges::find(stages, battle->GetOwnSlot(), &FinishedStage::chooser);
        // The position of the player's own pick among the finished stages is the answer: if it was
        // played third, only index 2 is true.
        if (own != stages.end())
            return own - stages.begin() == stageIndex;
        // The player's pick was never played: the selection counts for the last stage.
        return stageIndex == gamedata::GetStageResults().GetStageCount() - 1 && !arena->GetCurrentStageMusic();
    }

    gamedata::MegamixSummary GetMegamixSummary() const override {
        const auto megamix = GetBattleProgressData()->GetMegamixProgress();
        gamedata::MegamixSummary summary{.megamixId = gamedata::GetMegamixId(),
                                         .ownMember = megamix->GetOwnSlot(),
                                         .memberByPlayOrder = megamix->GetTurnOrder()};
        for (const TurnRecord& record : megamix->GetTurnRecords())
            summary.turns.push_back(Summarize(record));
        return summary;
    }
};

}  // namespace

namespace gamedata {

void SetBattleMatchingSource(const IBattleMatchingSource* source) {
    g_matchingSource = source;
}

std::string ComputerPlayerName(int slot) {
    return "PLAYER" + std::to_string(slot + 1);
}

}  // namespace gamedata

// The request is checked before anything is assigned, so a refused start leaves the previous
// battle as it was.
bool CBattleProgressData::Start(int ownSlot, std::uint32_t level, std::vector<int> slots, std::uint32_t seed) {
    if (!requestedKind)
        return false;
    m_kind = *requestedKind;
    m_ownSlot = ownSlot;
    m_level = level;
    // The argument is emptied by the move, so the progress objects below must be built from
    // m_slots.
    m_slots = std::move(slots);
    m_seed = seed;
    if (gamedata::IsMegamixMatchMode(m_kind)) {
        // New objects replace the old ones instead of resetting them, so a scene that still holds
        // the previous battle's progress can go on reading it.
        m_arena = std::make_shared<ArenaProgress>();
        m_megamix = std::make_shared<MegamixProgress>(m_kind, ownSlot, m_slots, seed);
    } else {
        m_arena = std::make_shared<ArenaProgress>(m_kind, m_slots, seed);
        m_megamix = std::make_shared<MegamixProgress>();
    }
    return true;
}

gamedata::BattleMatching CBattleProgressData::GetMatchingInfo() const {
    // Without a source the default matching is returned, in which every slot has joined false.
    return g_matchingSource ? g_matchingSource->GetMatching(IsLocalMatchMode(m_kind)) : gamedata::BattleMatching{};
}

std::shared_ptr<CBattleProgressData> GetBattleProgressData() {
    // Created on the first call and shared by all callers from then on.
    static const auto data = std::make_shared<CBattleProgressData>();
    return data;
}

namespace gamedata {

int GetBattleLevelRange() {
    return static_cast<int>(GetBattleProgressData()->GetLevel());
}

IBattleReportSource& GetBattleReportSource() {
    static BattleReportSource source;
    return source;
}

}  // namespace gamedata
