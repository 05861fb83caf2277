#pragma once

#include <optional>

#include "gamedata/rules/game_music_data.h"

namespace MusicSelect {

/// The music that stands in for an id outside the tables: the service's default, else the standard one.
int ReplaceUnknownMusic(int musicId);

/// The record of the next stage for a chart; a locked chart gives way to the music's lowest unlocked one, or to the
/// default music. With `markUnlocked` a locked chart is opened first. None for a music that the database lacks.
std::optional<GameMusicData> PrepareStageRecord(int musicId, int difficulty, bool markUnlocked);

}  // namespace MusicSelect
