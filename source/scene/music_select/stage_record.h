#pragma once

#include <optional>

#include "gamedata/mix/automa_music_data.h"
#include "gamedata/rules/game_music_data.h"

namespace MusicSelect {

/// The music that stands in for an id outside the tables: the service's default, else the standard one.
int ReplaceUnknownMusic(int musicId);

/// The record of the next stage for a chart; a locked chart gives way to the music's lowest unlocked one, or to the
/// default music. With `markUnlocked` a locked chart is opened first. None for a music that the database lacks.
std::optional<GameMusicData> PrepareStageRecord(int musicId, int difficulty, bool markUnlocked);

/// Makes the record of the generated music play the files that the stage's job builds, as the stored mix.
void UseGeneratedTrack(GameMusicData& record, MixKey mix);
/// Asks the track generator for the mix's track, which the stage's job then makes. Nothing without the mix.
void RequestGeneratedTrack(MixKey mix);

}  // namespace MusicSelect
