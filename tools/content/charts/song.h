#pragma once

#include <string>
#include <vector>

#include "tools/content/frame/xml.h"
#include "tools/content/score/score.h"
#include "tools/content/score/song_folder.h"

namespace content {

/// The names of one of a music's five charts.
struct ChartSlot {
    const char* node;    ///< In song.xml and in the database.
    const char* ending;  ///< Of its file.
};

struct SongChart {
    ChartSlot slot;
    Element element;  ///< As song.xml has it.
    int level = 0;
    std::string text;
};

/// A song.xml with its charts worked out.
struct Song {
    Element element;
    Score score;
    std::vector<SongChart> charts;
};

Song ReadSong(Job& job, const SongFolder& folder);

}  // namespace content
