/*
 * Takes a song's id, short name and output paths from the name of its folder. SongFolders checks
 * the form of the names first, and the methods that cut a name apart rely on four digits and an
 * underscore at its front.
 */
#include "tools/content/score/song_folder.h"

#include "gamedata/music/music_ids.h"
#include "tools/content/frame/source_error.h"

namespace content {
namespace {

constexpr size_t kIdDigits = 4;

}  // namespace

bool SongFolder::IsTutorial() const {
    return id == gamedata::kTutorialMusicId;
}

std::string SongFolder::Digits() const {
    return name.substr(0, kIdDigits);
}

std::string SongFolder::AsciiName() const {
    return name.substr(kIdDigits + 1);
}

std::string SongFolder::OutputFolder() const {
    return (IsTutorial() ? "/data/music/" : "/vudo/music/") + name;
}

std::vector<SongFolder> SongFolders(const Sources& sources) {
    std::vector<SongFolder> songs;
    for (const std::string& folder : sources.Folders("music")) {
        const std::string name = FileNameOf(folder);
        // A name of digits alone gives npos here and is refused before name[kIdDigits] is read.
        if (name.find_first_not_of("0123456789") != kIdDigits || name[kIdDigits] != '_')
            throw SourceError({folder}, "a song's folder is named like 0087_inkwell_sunrise");
        const SongFolder song{name, std::stoi(name)};
        // Comparing with the last song finds a shared id when the folders come in name order,
        // because ids of four digits sort as numbers do.
        if (!(gamedata::IsTableMusicId(song.id) || song.IsTutorial()) || (!songs.empty() && songs.back().id == song.id))
            throw SourceError({folder}, "its id is out of range, or another song's too");
        songs.push_back(song);
    }
    return songs;
}

}  // namespace content
