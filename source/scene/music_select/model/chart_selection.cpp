#include "scene/music_select/model/chart_selection.h"

#include "gamedata/rules/chart_choice.h"

namespace MusicSelect {

namespace {

int NormalMusic(int musicId) {
    return musicId == kNoMusic || IsTableMusicId(musicId) ? musicId : GetDefaultMusicId();
}

}  // namespace

ChartSelection::ChartSelection(int music, int difficulty, MixKey key) {
    Set(music, difficulty);
    if (musicId == kGeneratedMusicId)
        mix = key;
}

void ChartSelection::Set(int music, int difficulty) {
    musicId = NormalMusic(music);
    chart = difficulty == kNoChart || IsChartSlot(difficulty) ? difficulty : kChartNovice;
    if (musicId != kGeneratedMusicId)
        mix.reset();
}

void ChartSelection::Assign(const ChartSelection& other) {
    Set(other.musicId, other.chart);
    if (musicId == kGeneratedMusicId)
        mix = other.mix;
}

void ChartSelection::Normalize() {
    if (!IsTableMusicId(musicId))
        musicId = GetDefaultMusicId();
    // Slot 5 does not exist; it is mapped like any other number that is no slot.
    if (!IsChartSlot(chart))
        chart = kChartNovice;
    if (musicId != kGeneratedMusicId)
        mix.reset();
}

bool ChartSelection::IsSame(const ChartSelection& other) const {
    return musicId == other.musicId && chart == other.chart && mix == other.mix;
}

ChartSelection WithoutMix(const ChartSelection& selection) {
    ChartSelection plain = selection;
    plain.Normalize();
    plain.mix.reset();
    return plain;
}

}  // namespace MusicSelect
