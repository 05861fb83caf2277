/*
 * Keeps a selection within real musics and chart slots, and keeps a mix only on the
 * generated-track music. Set allows the empty values, while Normalize replaces them.
 */
#include "scene/music_select/model/chart_selection.h"

#include "gamedata/rules/chart_choice.h"

namespace MusicSelect {

namespace {

int NormalMusic(int musicId) {
    return musicId == gamedata::kNoMusic || gamedata::IsTableMusicId(musicId) ? musicId : GetDefaultMusicId();
}

}  // namespace

ChartSelection::ChartSelection(int music, int difficulty, MixKey key) {
    // Set runs first, so that the key is judged by the normalised music and not by the argument.
    Set(music, difficulty);
    if (musicId == gamedata::kGeneratedMusicId)
        mix = key;
}

void ChartSelection::Set(int music, int difficulty) {
    musicId = NormalMusic(music);
    chart = difficulty == gamedata::kNoChart || gamedata::IsChartSlot(difficulty) ? difficulty : gamedata::kChartNovice;
    if (musicId != gamedata::kGeneratedMusicId)
        mix.reset();
}

void ChartSelection::Assign(const ChartSelection& other) {
    Set(other.musicId, other.chart);
    // Set leaves an earlier mix in place when the music stays the generated one, so the other's
    // mix, even an empty one, has to overwrite it.
    if (musicId == gamedata::kGeneratedMusicId)
        mix = other.mix;
}

void ChartSelection::Normalize() {
    if (!gamedata::IsTableMusicId(musicId))
        musicId = GetDefaultMusicId();
    // Slot 5 does not exist; it is mapped like any other number that is no slot.
    if (!gamedata::IsChartSlot(chart))
        chart = gamedata::kChartNovice;
    if (musicId != gamedata::kGeneratedMusicId)
        mix.reset();
}

bool ChartSelection::IsSame(const ChartSelection& other) const {
    return musicId == other.musicId && chart == other.chart && mix == other.mix;
}

ChartSelection WithoutMix(const ChartSelection& selection) {
    ChartSelection plain = selection;
    plain.Normalize();
    // Normalize keeps the mix of the generated-track music, so it is dropped here explicitly.
    plain.mix.reset();
    return plain;
}

}  // namespace MusicSelect
