#pragma once

#include "gamedata/mix/automa_music_data.h"
#include "gamedata/music/music_ids.h"

namespace MusicSelect {

/// A chart that music select names: a music, one of its chart slots, and for the generated-track music the mix that
/// it stands for.
struct ChartSelection {
    int musicId = gamedata::kNoMusic;
    int chart = gamedata::kNoChart;
    MixKey mix;

    ChartSelection() = default;
    /// Normalised as by Set; the mix is kept only for the generated-track music.
    ChartSelection(int musicId, int chart, MixKey mix = {});

    bool HasMix() const { return mix.has_value(); }
    bool IsMix(int mixId) const { return mix == mixId; }

    /// Keeps kNoMusic and kNoChart; any other music outside the tables becomes the default music, any other chart
    /// that is no slot becomes NOVICE. Drops the mix unless the music is the generated-track music.
    void Set(int music, int difficulty);
    /// Set, then the other's mix where the music may carry one.
    void Assign(const ChartSelection& other);
    /// Always a real chart: no music and any music outside the tables become the default music, and anything that
    /// is no chart slot becomes NOVICE.
    void Normalize();
    /// Music and chart equal, and either both without a mix or both with the same one.
    bool IsSame(const ChartSelection& other) const;
    bool operator==(const ChartSelection& other) const { return IsSame(other); }

    bool IsEmpty() const { return musicId == gamedata::kNoMusic; }
};

/// The same chart, normalised, and without its mix.
ChartSelection WithoutMix(const ChartSelection& selection);

/// lower <= value < upper.
constexpr bool IsInHalfOpenRange(int value, int lower, int upper) {
    return lower <= value && value < upper;
}
/// The value inside [lower, upper); upper - 1 above it, else lower. An empty range gives upper - 1 for values above it.
constexpr int ClampToHalfOpenRange(int value, int lower, int upper) {
    if (IsInHalfOpenRange(value, lower, upper))
        return value;
    if (value > upper - 1)
        return upper - 1;
    return lower > value ? lower : value;
}

}  // namespace MusicSelect
