/*
 * Turns each song's score into audio files, one job per song. The score is performed and mastered
 * once, and that audio serves the encoded track, the optional backwards effect, the preview and
 * the generator's parts. Tutorials get no preview and no generator parts.
 */
#include "tools/content/tracks/tracks.h"

#include <algorithm>

#include "tools/content/packs/packs.h"
#include "tools/content/score/performance.h"
#include "tools/content/score/song_folder.h"
#include "tools/content/synth/mastering.h"
#include "tools/content/waves/waves.h"

namespace content {
namespace {

constexpr double kPreviewSeconds = 14;
constexpr double kPreviewFadeInSeconds = 0.05;
constexpr double kPreviewFadeOutSeconds = 1.5;

/// The one kind of own effect that a song may name: its track with every beat played backwards.
constexpr char kBackwardsEffect[] = "backwards";

// Works on a copy of the track, since the preview and the generator still need it the right way
// round.
Audio PlayBeatsBackwards(Audio track, const Score& score) {
    for (const Section& section : score.sections) {
        // A beat unit of 4 gives a quarter note's ticks, and one of 8 gives half of that.
        const int beatTicks = 4 * kTicksPerQuarter / section.beatUnit;
        for (int tick = section.startTick; tick < section.EndTick(); tick += beatTicks) {
            // Both borders come from the score's own clock, so neighbouring beats meet without a
            // gap or an overlap. Clamping them to the track leaves an empty range, and nothing to
            // reverse, for beats beyond its end.
            const size_t first = std::min(ToFrames(score.Seconds(tick)), track.size());
            const size_t last = std::min(ToFrames(score.Seconds(tick + beatTicks)), track.size());
            std::reverse(track.begin() + static_cast<std::ptrdiff_t>(first),
                         track.begin() + static_cast<std::ptrdiff_t>(last));
        }
    }
    return track;
}

/// The song's own effect, which an fx hold on "own" plays in place of the track: next to the track, as "_fx".
void BuildOwnEffect(Job& job, const SongFolder& song, const Audio& track, const Score& score) {
    if (score.ownEffect.empty())
        return;
    // An unknown name is an error that points to the score, so a misspelt effect does not go
    // unnoticed.
    if (score.ownEffect != kBackwardsEffect)
        throw SourceError({song.Source("score.xml")},
                          "there is no own effect called " + score.ownEffect + "; the one kind is " + kBackwardsEffect);
    // Reversing only moves samples, so the track's ceiling still holds and no second mastering is
    // needed.
    job.Write(song.Output("_fx.s3v"), WriteS3v(EncodeCompressedAsf(ToPcm(PlayBeatsBackwards(track, score)))));
}

Audio CutPreview(const Audio& track, const Score& score) {
    const size_t start = ToFrames(score.GetSection(score.preview, {}).startSeconds);
    // A section that starts 10 s before the end of the track gives a preview of 10 s instead of
    // 14.
    const size_t end = std::min(start + ToFrames(kPreviewSeconds), track.size());
    Audio preview(track.begin() + start, track.begin() + end);
    Fade(preview, kPreviewFadeInSeconds, kPreviewFadeOutSeconds);
    return preview;
}

void BuildTrack(Job& job, const SongFolder& song) {
    job.UsesCode(kPacksCode);
    const Score score = ReadScore(job, song.Source("score.xml"));
    const Audio track = Perform(score, kTrackLevel, kTrackCeiling);
    // Kept in a variable because the generator's parts take the encoded track as well, which saves
    // a second encoding.
    const std::string encoded = WriteS3v(EncodeCompressedAsf(ToPcm(track)));
    job.Write(song.Output(".s3v"), encoded);
    BuildOwnEffect(job, song, track, score);
    if (!song.IsTutorial()) {
        job.UsesCode(kWavesCode);
        WriteGeneratorParts(job, song.name, track, encoded);
    }
    if (!song.IsTutorial())
        job.Write(song.Output("_pre.s3v"), WriteS3v(EncodeCompressedAsf(ToPcm(CutPreview(track, score)))));
}

}  // namespace

void PlanTracks(Plan& plan) {
    // The job is named after the track, though it also writes the song's other files. It captures
    // the song by copy, so it does not refer to the list that this loop walks.
    for (const SongFolder& song : SongFolders(plan.GetSources()))
        plan.Add({.name = song.Output(".s3v"), .run = [song](Job& job) { BuildTrack(job, song); }, .cost = 2});
}

}  // namespace content
