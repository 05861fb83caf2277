#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "gamedata/credit_state.h"

namespace scene {

/// Card entry's start: no mode is chosen yet, and nothing of the previous play's credit carries over (play id,
/// crashed tracks, purchase bonuses).
void ClearCreditForCardEntry();

/// The end of card entry: stores the chosen mode as the last mode of the player and the mode and start type that
/// the play runs with; a mode the game does not know plays as the normal mode.
void StorePlayChoice(gamedata::GameMode mode, gamedata::StartType start);

/// What a play's start records once the player has chosen a mode: the event log, the start time, the rewards of a
/// guest, the cards and titles that everybody has, the revision played, and the day's first play.
void RecordPlayStart();

/// The software revision of a soft id such as "QXR:J:A:A:2023012400", or none when it has another form.
std::optional<std::int32_t> ParseSoftwareRevision(std::string_view softId);

/// Takes up the skill-level panel styles of the service's extended data.
void RebuildSkillLevelPanelStyles();

}  // namespace scene
