/*
 * Answers questions about one stage from its record. Whatever concerns partners goes through
 * GetPartners, so entries past the partner count are never looked at.
 */
#include "gamedata/stage/stage_record.h"

#include <algorithm>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"

std::span<const PartnerEntry> StageRecord::GetPartners() const {
    // The clamp keeps first() within the array; a negative count gives an empty span.
    return std::span(partners).first(std::clamp(partnerCount, 0, gamedata::kMaxPartners));
}

bool IsStageSaved(const StageRecord& stage) {
    // A cleared stage gives false too, so callers have to test for a clear themselves.
    if (stage.clearType >= gamedata::ClearType::Complete || stage.display.gaugeType != gamedata::GaugeType::Normal)
        return false;
    const int bonus = stage.display.saveBonus;
    // The cast drops the fraction: a gauge of 0.625 with a bonus of 8 gives 62 + 8 = 70 and
    // passes, with 7 it does not.
    if (bonus != 0 && bonus + static_cast<int>(stage.gauge * 100.0f) >= gamedata::kClearGaugePercent)
        return true;
    return std::ranges::any_of(stage.GetPartners(), [](const PartnerEntry& partner) {
        return partner.clearType >= gamedata::ClearType::Complete;
    });
}

std::uint32_t CountOnlineMembers(const StageRecord& stage) {
    return static_cast<std::uint32_t>(std::ranges::count_if(
        stage.GetPartners(), [](const PartnerEntry& partner) { return !partner.local && !partner.excluded; }));
}

std::uint32_t CountLocalMembers(const StageRecord& stage) {
    return static_cast<std::uint32_t>(std::ranges::count_if(
        stage.GetPartners(), [](const PartnerEntry& partner) { return partner.local && !partner.excluded; }));
}

int GetShownStageLevel(const StageRecord& stage, int chart) {
    if (stage.generatedTrack)
        return stage.level;
    const MusicInfoEntry* music = FindMusic(stage.musicId);
    return music ? gamedata::GetShownChartLevel(*music, chart) : 0;
}
