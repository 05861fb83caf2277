/*
 * Plans and draws the jackets of songs from their layout files. PlanJackets gathers the songs that
 * have a jacket, adds the generated track, and gives each song a job for its PNG files and all of
 * them together one job for the thumbnail package. Both kinds of job find the layout through
 * SourceOf and draw it anew, so neither needs the other's output.
 */
#include "tools/content/jackets/jackets.h"

#include <algorithm>

#include "tools/content/graphics/packages.h"
#include "tools/content/graphics/pictures.h"
#include "tools/content/score/song_folder.h"

namespace content {
namespace {

constexpr char kThumbnailPackage[] = "/vudo/g/j";
constexpr char kSource[] = "jacket.xml";
constexpr int kThumbnailPixels = 108;
/// The generated track has no song folder, only a database entry and this picture.
constexpr char kGeneratedTrackSource[] = "music/generated_track_jacket.xml";
const SongFolder kGeneratedTrack{"1259_zudorizidi_ruzurazo", 1259};

constexpr struct {
    const char* suffix;
    int pixels;
} kSizes[] = {{"_b", 676}, {"", 300}, {"_s", kThumbnailPixels}};

/// The first chart's jacket, to which the game falls back for all others.
std::string JacketName(const SongFolder& song) {
    return "jk_" + song.Digits() + "_1";
}

// Goes by the id, because the generated track has no folder in which song.Source could find a
// layout.
std::string SourceOf(const SongFolder& song) {
    return song.id == kGeneratedTrack.id ? kGeneratedTrackSource : song.Source(kSource);
}

void BuildJackets(Job& job, const SongFolder& song) {
    for (const auto& size : kSizes) {
        job.Write(song.OutputFolder() + "/" + JacketName(song) + size.suffix + ".png",
                  EncodePng(DrawPicture(job, SourceOf(song), size.pixels)));
    }
}

void BuildThumbnails(Job& job, const std::vector<SongFolder>& songs) {
    Draft draft;
    for (const SongFolder& song : songs)
        draft.Add(Draft::Picture{JacketName(song) + "_t", DrawPicture(job, SourceOf(song), kThumbnailPixels)});
    WritePackage(job, kThumbnailPackage, draft);
}

}  // namespace

void PlanJackets(Plan& plan) {
    std::vector<SongFolder> songs = SongFolders(plan.GetSources());
    std::erase_if(songs, [&](const SongFolder& song) { return !plan.GetSources().Exists(song.Source(kSource)); });
    // Added after the erase, which would drop it for having no jacket.xml in a song folder. The
    // upper_bound keeps the order by id, and relies on the songs already being in it.
    if (plan.GetSources().Exists(kGeneratedTrackSource))
        songs.insert(std::ranges::upper_bound(songs, kGeneratedTrack.id, {}, &SongFolder::id), kGeneratedTrack);
    // Handed to the thumbnail job, so that what is planned differs when a song comes or goes.
    std::string names;
    for (const SongFolder& song : songs) {
        plan.Add({.name = SourceOf(song), .run = [song](Job& job) { BuildJackets(job, song); }, .cost = 0.3});
        names += song.name + '\n';
    }
    if (!songs.empty())
        plan.Add({kThumbnailPackage, [songs](Job& job) { BuildThumbnails(job, songs); }, 0.5, names});
}

}  // namespace content
