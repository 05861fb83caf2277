#include "gamedata/stage/stage_record.h"

#include <algorithm>

std::span<const PartnerEntry> StageRecord::GetPartners() const {
    return std::span(partners).first(std::clamp(partnerCount, 0, gamedata::kMaxPartners));
}

bool IsStageSaved(const StageRecord& stage) {
    if (stage.clearType >= gamedata::ClearType::Complete || stage.display.gaugeType != gamedata::GaugeType::Normal)
        return false;
    const int bonus = stage.display.saveBonus;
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
