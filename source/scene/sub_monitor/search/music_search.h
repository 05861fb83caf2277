#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct MusicInfoEntry;

/// One hit of the music search.
struct MusicSearchResult {
    std::uint32_t musicId = 0;
    float score = 0;  ///< Above 0.
    std::string reading;
};

namespace scene {

/// Which musics a search may list.
struct MusicSearchScope {
    bool includeLocked = false;
};

}  // namespace scene

/// How well a token matches a text: its length over the text's length plus its own, doubled at the start; 0 when
/// absent. A single one-byte token is looked for only among the text's one-byte characters, unless it is a reading.
float MatchScore(std::string_view token, std::string_view target, bool reading);

namespace scene {

/// A word of the search, and the same as a reading in half-width katakana.
struct SearchToken {
    std::string shown;
    std::string reading;
};
SearchToken MakeSearchToken(std::string_view word);

/// The texts of a music that a search looks in: its title and artist as shown, in hiragana and capitals, and their
/// readings.
struct SearchedTexts {
    std::string title;
    std::string artist;
    std::string_view titleReading;
    std::string_view artistReading;
};
SearchedTexts GetSearchedTexts(const MusicInfoEntry& music, int shownChart);

/// The best of a token's matches in those texts.
float ScoreMusic(const SearchedTexts& texts, const SearchToken& token);

}  // namespace scene

/// Every token must match; the best one ranks the music. Sorted by falling score, then by reading.
std::vector<MusicSearchResult> SearchMusic(std::string_view word, const scene::MusicSearchScope& scope);

bool IsMusicListed(const MusicInfoEntry& music, const scene::MusicSearchScope& scope);
bool IsChartShown(const MusicInfoEntry& music, int chart, const scene::MusicSearchScope& scope);
/// The chart that a card shows: the nearest shown one to the preferred.
int FindShownDifficulty(const MusicInfoEntry& music, int preferred, const scene::MusicSearchScope& scope);
