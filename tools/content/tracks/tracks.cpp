#include "tools/content/tracks/tracks.h"

#include <algorithm>

#include "tools/content/packs/packs.h"
#include "tools/content/score/performance.h"
#include "tools/content/score/song_folder.h"
#include "tools/content/synth/mastering.h"
#include "tools/content/waves/waves.h"

namespace content {
namespace {

/// Of the loudest 3 s: as far under other music as its ceiling, for the knob's filter.
constexpr double kTrackLevel = -19.5;
constexpr double kPreviewSeconds = 14;
constexpr double kPreviewFadeInSeconds = 0.05;
constexpr double kPreviewFadeOutSeconds = 1.5;

Audio CutPreview(const Audio& track, const Score& score) {
    const size_t start = ToFrames(score.GetSection(score.preview, {}).startSeconds);
    const size_t end = std::min(start + ToFrames(kPreviewSeconds), track.size());
    Audio preview(track.begin() + start, track.begin() + end);
    Fade(preview, kPreviewFadeInSeconds, kPreviewFadeOutSeconds);
    return preview;
}

void BuildTrack(Job& job, const SongFolder& song) {
    job.UsesCode(kPacksCode);
    const Score score = ReadScore(job, song.Source("score.xml"));
    const Audio track = Perform(score, kTrackLevel, kTrackCeiling);
    const std::string encoded = WriteS3v(EncodeCompressedAsf(ToPcm(track)));
    job.Write(song.Output(".s3v"), encoded);
    if (!song.IsTutorial()) {
        job.UsesCode(kWavesCode);
        WriteGeneratorParts(job, song.name, track, encoded);
    }
    if (!song.IsTutorial())
        job.Write(song.Output("_pre.s3v"), WriteS3v(EncodeCompressedAsf(ToPcm(CutPreview(track, score)))));
}

}  // namespace

void PlanTracks(Plan& plan) {
    for (const SongFolder& song : SongFolders(plan.GetSources()))
        plan.Add({.name = song.Output(".s3v"), .run = [song](Job& job) { BuildTrack(job, song); }, .cost = 2});
}

}  // namespace content
