/*
 * Finds the musics that match a typed text and decides which musics and charts may be offered.
 * SearchMusic splits the text into tokens and scores them against each music's title, artist and
 * their readings. A music is kept when all tokens match and it may be listed, and the results are
 * ordered by score and then by reading. The listing and chart rules depend on the scope and on the
 * current game mode, which goes before the scope.
 */
#include "scene/sub_monitor/search/music_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gamedata/credit_state.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/registry.h"
#include "platform/text/characters.h"
#include "platform/text/strings.h"

using namespace scene;

namespace {

/// Offered only once its first chart is free.
constexpr int kFreeFirstMusicId = 2034;

bool InGeneratorMode() {
    return CurrentGameMode() == gamedata::GameMode::MegamixBattle;
}

/// Titles and artists are compared in hiragana and capitals; readings are half-width katakana.
std::string FoldShown(std::string_view text) {
    // Most titles are plain ASCII: no kana to fold, and no second byte that a capital could spoil.
    if (std::ranges::all_of(text, [](char byte) { return static_cast<unsigned char>(byte) < 0x80; })) {
        std::string folded(text);
        for (char& byte : folded) {
            if (byte >= 'a' && byte <= 'z')
                byte = static_cast<char>(byte - 'a' + 'A');
        }
        return folded;
    }
    return platform::ToUpperSjis(platform::ToHiragana(text));
}

// Katakana has to come first, since hiragana has no half-width form: "か" becomes "カ" and then the
// half-width letter.
std::string FoldToReading(std::string_view token) {
    return platform::ToHalfWidth(platform::ToKatakana(token));
}

/// The one-byte characters of the text.
std::string KeepSingleBytes(std::string_view text) {
    std::string kept;
    for (const std::string_view character : platform::Characters(text)) {
        if (character.size() == 1)
            kept += character;
    }
    return kept;
}

bool CompareResults(const MusicSearchResult& a, const MusicSearchResult& b) {
    // The tolerance grows with the scores but not below that for 1.0, so scores that differ by
    // rounding alone count as equal and the reading decides.
    const float tolerance =
        std::max({std::abs(a.score), std::abs(b.score), 1.0f}) * std::numeric_limits<float>::epsilon();
    if (std::abs(a.score - b.score) > tolerance)
        return a.score > b.score;
    return a.reading < b.reading;
}

}  // namespace

// The score is the token's share of the combined length, doubled for a match at the start. A
// 3-byte token in a 9-byte title gives 3 / 12 = 0.25, or 0.5 at the start; a full match gives 1.
// An empty target finds nothing and scores 0.
float MatchScore(std::string_view token, std::string_view target, bool reading) {
    if (token.empty())
        return 0;
    // A single letter is searched among the one-byte characters only, so the position is counted
    // without the kana. "A" in "あA" is found at 0 and counts as a start, while the length is still
    // that of the full text: 1 / 4 doubled is 0.5. Readings are left out because their kana are
    // one byte each.
    const bool singleByte = token.size() == 1 && !IsShiftJisLeadByte(token.front()) && !reading;
    const std::string searched = singleByte ? KeepSingleBytes(target) : std::string(target);
    // Matches begin at a character, so a letter never matches the second byte of a kana.
    const std::size_t found = platform::FindSjis(searched, token);
    if (found == std::string_view::npos)
        return 0;
    const float score = static_cast<float>(token.size()) / static_cast<float>(target.size() + token.size());
    return found == 0 ? score * 2 : score;
}

namespace scene {

SearchToken MakeSearchToken(std::string_view word) {
    // The shown form is the word as given. It is not folded here, so it must already be in
    // hiragana and capitals to match the texts from GetSearchedTexts.
    return {std::string(word), FoldToReading(word)};
}

SearchedTexts GetSearchedTexts(const MusicInfoEntry& music, int shownChart) {
    return {FoldShown(GetChartTitle(music, shownChart, true)), FoldShown(GetChartArtist(music, shownChart)),
            music.title_yomigana, music.artist_yomigana};
}

float ScoreMusic(const SearchedTexts& texts, const SearchToken& token) {
    // Each form is compared only with texts of its own kind, and the best of the four counts.
    return std::max({0.0f, MatchScore(token.shown, texts.title, false), MatchScore(token.shown, texts.artist, false),
                     MatchScore(token.reading, texts.titleReading, true),
                     MatchScore(token.reading, texts.artistReading, true)});
}

}  // namespace scene

bool IsMusicListed(const MusicInfoEntry& music, const MusicSearchScope& scope) {
    // In this mode the scope is not looked at, so includeLocked does not widen the list.
    if (InGeneratorMode())
        return IsAutomationUsableChart(music.id, gamedata::kChartNovice) && HasUnlockedChart(&music);
    if (scope.includeLocked)
        return std::ranges::any_of(music.level, gamedata::IsChartLevel);
    if (music.id == gamedata::kGeneratedMusicId)
        return false;
    if (music.id == kFreeFirstMusicId && !IsChartFree(kFreeFirstMusicId, gamedata::kChartNovice))
        return false;
    return HasUnlockedChart(&music);
}

bool IsChartShown(const MusicInfoEntry& music, int chart, const MusicSearchScope& scope) {
    // Rejects numbers outside the chart slots before they reach the lookups below.
    // FindShownDifficulty can therefore try any number.
    if (!gamedata::IsChartSlot(chart))
        return false;
    if (InGeneratorMode())
        return IsAutomationUsableChart(music.id, chart) && IsChartUnlocked(music.id, chart);
    if (scope.includeLocked)
        return gamedata::IsChartLevel(gamedata::GetChartLevel(music, chart));
    return (music.id != kFreeFirstMusicId || IsChartFree(kFreeFirstMusicId, gamedata::kChartNovice)) &&
           IsChartUnlocked(music.id, chart);
}

// Easier charts are tried before harder ones: from 2 the order is 2, 1, 0, 3 and up. If none can
// be shown, preferred comes back unchanged, so the result does not prove that the chart is shown.
int FindShownDifficulty(const MusicInfoEntry& music, int preferred, const MusicSearchScope& scope) {
    for (int chart = preferred; chart >= 0; --chart) {
        if (IsChartShown(music, chart, scope))
            return chart;
    }
    for (int chart = preferred + 1; chart < gamedata::kChartCount; ++chart) {
        if (IsChartShown(music, chart, scope))
            return chart;
    }
    return preferred;
}

std::vector<MusicSearchResult> SearchMusic(std::string_view word, const MusicSearchScope& scope) {
    std::vector<MusicSearchResult> results;
    std::vector<SearchToken> tokens;
    for (const std::string& token : SplitSearchWords(word))
        tokens.push_back(MakeSearchToken(token));
    // A text without tokens gives no results, not the whole list.
    if (tokens.empty())
        return results;
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        const SearchedTexts texts =
            GetSearchedTexts(*music, FindShownDifficulty(*music, gamedata::kChartNovice, scope));
        float best = 0;
        for (const SearchToken& token : tokens) {
            const float score = ScoreMusic(texts, token);
            // One token without a match drops the music, whatever the others scored. Otherwise the
            // best token counts, not the sum: 0.25 and 0.5 give 0.5.
            if (score <= 0) {
                best = 0;
                break;
            }
            best = std::max(best, score);
        }
        if (best > 0 && IsMusicListed(*music, scope))
            results.push_back({static_cast<std::uint32_t>(music->id), best, music->title_yomigana});
    }
    // A tolerance makes a poor strict order, and a merge never leaves the range for it.
    std::ranges::stable_sort(results, CompareResults);
    return results;
}
