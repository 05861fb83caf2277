#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scene/developer/test_page.h"

struct MusicInfoEntry;

namespace PellinorTest {

struct SearchResult {
    std::string key;  ///< The title's reading.
    float score = 0;  ///< Above 0.
    std::int32_t musicId = 0;
};

/// How well a needle matches a haystack: its length over both lengths, in bytes, doubled at the start; 0 when it is
/// not there. A match begins at a character.
float MatchScore(std::string_view needle, std::string_view haystack);
/// A word with a letter or digit, against the title and artist in hiragana and capitals.
float MatchAlphanumericWord(const MusicInfoEntry& music, std::string_view word);
/// Any other word, in half-width katakana, against the readings of title and artist.
float MatchKanaWord(const MusicInfoEntry& music, std::string_view word);
/// Every word must match; the best one scores. In the database's order.
std::vector<SearchResult> SearchMusic(std::string_view input);
/// Higher scores first; equal ones by their readings.
bool SearchResultOrder(const SearchResult& a, const SearchResult& b);

/// "Music Search Test": what the touch screen's search box holds, searched in titles, artists and readings, with the
/// best 30 listed and their scores.
class MusicSearchTest final : public IPellinorTest {
public:
    static constexpr int kShownResults = 30;

    /// From any thread: the texture of the touch screen's font set, which the search page draws its first texts into,
    /// made ahead on a cabinet that has the screen: the frame that opens the page would otherwise make it and give it
    /// its storage.
    static void PrepareTexture();

    void Init() override;
    bool Update() override;
    void Draw() override;
    void Term() override;

private:
    void OnInputChanged();

    std::string m_input;
    std::vector<SearchResult> m_results;
};

}  // namespace PellinorTest
