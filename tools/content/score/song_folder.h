#pragma once

#include <string>
#include <vector>

#include "tools/content/frame/sources.h"

namespace content {

/// A folder of content/music/, which is named as the game names the music's own: "0087_inkwell_sunrise".
struct SongFolder {
    std::string name;
    int id = 0;

    /// The tutorial lies apart, and is in no list.
    bool IsTutorial() const;
    std::string Digits() const;
    std::string AsciiName() const;

    std::string Source(const std::string& file) const { return "music/" + name + "/" + file; }
    std::string OutputFolder() const;
    /// A file that is named after the music.
    std::string Output(const std::string& ending) const { return OutputFolder() + "/" + name + ending; }
};

/// By id.
std::vector<SongFolder> SongFolders(const Sources& sources);

}  // namespace content
