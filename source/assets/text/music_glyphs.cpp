/*
 * Gathers the texts that menus show for music and hands them to the font cache as two lists, one
 * from the whole music database and one from the Zuda Rozud table. Each music contributes one
 * string, joined from its charts.
 */
#include "assets/text/music_glyphs.h"

#include <string>
#include <vector>

#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/registry.h"
#include "qz2d/text/font_ex.h"

namespace {

std::string GetMusicText(const MusicInfoEntry& music) {
    std::string text;
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        // A chart without a level adds nothing, so a music with no charts yields an empty string.
        if (gamedata::GetChartLevel(music, chart) != gamedata::kNoLevel) {
            text += GetChartTitle(music, chart, true) + GetChartArtist(music, chart) +
                    GetChartIllustrator(music, chart) + music.effected_by[chart];
        }
    }
    return text;
}

std::vector<std::string> GetMusicDatabaseTexts() {
    std::vector<std::string> texts;
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics())
        texts.push_back(GetMusicText(*music));
    return texts;
}

std::vector<std::string> GetZudaRozudMusicTexts() {
    std::vector<std::string> texts;
    for (int index = 0; index < gamedata::kZudaRozudEntryCount; ++index) {
        const ZudaRozudEntry* entry = GetZudaRozudEntry(index);
        // Skips both an index without an entry and an entry whose music is not in the database.
        if (const MusicInfoEntry* music =
                entry ? gamedata::GameData<CMusicInfoGameData>().FindMusic(entry->musicId) : nullptr)
            texts.push_back(GetMusicText(*music));
    }
    return texts;
}

}  // namespace

namespace assets {

void PreloadMusicGlyphs() {
    // Checked first because the arguments below walk the whole database before the call is even
    // made.
    if (MusicFontUtility::IsPreloaded())
        return;
    MusicFontUtility::StartPreloadingAllCharacters(GetMusicDatabaseTexts(), GetZudaRozudMusicTexts());
}

}  // namespace assets
