#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace scene {

/// What a play's start records once the player has chosen a mode: the event log, the start time, the rewards of a
/// guest, the cards and titles that everybody has, the revision played, and the day's first play.
void RecordPlayStart();

/// The software revision of a soft id such as "QXR:J:A:A:2023012400", or none when it has another form.
std::optional<std::int32_t> ParseSoftwareRevision(std::string_view softId);

/// Takes up the skill-level panel styles of the service's extended data.
void RebuildSkillLevelPanelStyles();

}  // namespace scene
