/*
 * Reads the search text from the touch screen each frame and, when it has changed, scores every
 * music against it and sorts the hits for Draw. SearchMusic splits the text into words and sends
 * each one down one of two paths: words with an ASCII letter or digit meet the folded title and
 * artist, other words meet the stored readings. Both paths end in MatchScore, where 0 means no
 * match. A result holds the music's id, which Draw looks up again for title and artist.
 */
#include "scene/developer/data/music_search_test.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "framework/sub_monitor.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/registry.h"
#include "host/zel/log.h"
#include "platform/config.h"
#include "platform/text/characters.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "qz2d/text/font_ex.h"
#include "scene/developer/page_controls.h"

namespace PellinorTest {

namespace {

constexpr int kShownChart = 0;
constexpr int kInputX = 100;
constexpr int kInputY = 100;
constexpr int kHitX = 50;
constexpr int kHitY = 170;
constexpr int kListY = 200;
constexpr int kRowStep = 55;
constexpr int kArtistIndent = 37;

// The size check keeps a byte of a two-byte character from passing as a letter; the 0x80 check
// shuts out half-width kana, which are single bytes too.
bool HasLetterOrDigit(std::string_view word) {
    for (const std::string_view character : platform::Characters(word)) {
        const unsigned char byte = static_cast<unsigned char>(character.front());
        if (character.size() == 1 && byte < 0x80 && std::isalnum(byte))
            return true;
    }
    return false;
}

/// Kana in hiragana and letters in capitals, a character at a time.
std::string FoldShown(std::string_view text) {
    return platform::ToUpperSjis(platform::ToHiragana(text));
}

}  // namespace

float MatchScore(std::string_view needle, std::string_view haystack) {
    if (needle.empty())
        return 0;
    const std::size_t found = platform::FindSjis(haystack, needle);
    if (found == std::string_view::npos)
        return 0;
    // A needle of 3 bytes in a haystack of 9 scores 3 / 12 = 0.25, or 0.5 at the start. A full
    // match gives 2 * 1/2 = 1, the highest score.
    const float score = static_cast<float>(needle.size()) / static_cast<float>(haystack.size() + needle.size());
    return found == 0 ? 2 * score : score;
}

// Folds only the music's texts; the word is compared as given, so it must already be in hiragana
// and capitals.
float MatchAlphanumericWord(const MusicInfoEntry& music, std::string_view word) {
    return std::max(MatchScore(word, FoldShown(GetChartTitle(music, kShownChart, true))),
                    MatchScore(word, FoldShown(GetChartArtist(music, kShownChart))));
}

float MatchKanaWord(const MusicInfoEntry& music, std::string_view word) {
    const std::string reading = platform::ToHalfWidth(platform::ToKatakana(word));
    return std::max(MatchScore(reading, music.title_yomigana), MatchScore(reading, music.artist_yomigana));
}

std::vector<SearchResult> SearchMusic(std::string_view input) {
    std::vector<SearchResult> results;
    const std::vector<std::string> words = SplitSearchWords(input);
    if (words.empty())
        return results;
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        float score = 0;
        for (const std::string& word : words) {
            const float s = HasLetterOrDigit(word) ? MatchAlphanumericWord(*music, word) : MatchKanaWord(*music, word);
            // One word without a match drops the music, whatever the others scored; words at 0.2
            // and 0.5 give 0.5.
            if (s <= 0) {
                score = 0;
                break;
            }
            score = std::max(score, s);
        }
        if (score > 0)
            results.push_back({music->title_yomigana, score, music->id});
    }
    return results;
}

bool SearchResultOrder(const SearchResult& a, const SearchResult& b) {
    // MatchScore stays within 1, so for its scores the tolerance is one float epsilon, about
    // 1.2e-7: scores that differ only by rounding go on to the readings.
    const float tolerance =
        std::numeric_limits<float>::epsilon() * std::max({1.0f, std::abs(a.score), std::abs(b.score)});
    if (std::abs(a.score - b.score) > tolerance)
        return a.score > b.score;
    return a.key < b.key;
}

void MusicSearchTest::PrepareTexture() {
    if (IsAppModeWLK())
        FontEx::GetStaticFontSet(FontEx::Screen::Sub).PrepareTexture();
}

void MusicSearchTest::Init() {
    m_results = SearchMusic(m_input);
    framework::RequestSubMonitorPage(framework::SubMonitorPage::HomeAtSearch);
}

void MusicSearchTest::OnInputChanged() {
    framework::ISubMonitor* subMonitor = GetSubMonitorProcess();
    if (!subMonitor)
        return;
    const std::string_view text = subMonitor->GetMusicSearchPage().GetSearchText();
    // SearchMusic walks the whole database, so here it runs only on a changed text, not every
    // frame.
    if (text == m_input)
        return;
    m_input = text;
    m_results = SearchMusic(m_input);
    // Stable, so hits with equal score and reading keep the database's order.
    std::ranges::stable_sort(m_results, SearchResultOrder);
    subMonitor->GetMusicSearchPage().SetHitCount(static_cast<int>(m_results.size()));
    zel_log_info("developer", "music search: %zu hits", m_results.size());
}

bool MusicSearchTest::Update() {
    OnInputChanged();
    return developer::IsBackCombination();
}

void MusicSearchTest::Draw() {
    developer::DrawPageText(kInputX, kInputY,
                            ("[c:FFFFFF][sz:24]\n\n\n[c:00FF00]currentInput: " + m_input + "\n\n\n").c_str());
    developer::DrawPageTextF(kHitX, kHitY, "[c:FFFFFF] HIT COUNT : %zu", m_results.size());
    // The hit count above is the full number; only the rows stop at 30, the last at y 200 + 55 *
    // 29 = 1795.
    const int shown = std::min(static_cast<int>(m_results.size()), kShownResults);
    for (int i = 0; i < shown; ++i) {
        const SearchResult& result = m_results[i];
        const MusicInfoEntry* music = FindMusic(result.musicId);
        const std::string title = music ? GetChartTitle(*music, kShownChart, true) : "";
        const std::string artist = music ? GetChartArtist(*music, kShownChart) : "";
        developer::DrawPageText(kHitX, kListY + kRowStep * i,
                                (FormatString("[c:FFFFFF][sz:20]ID:%04d, match:%.3f", result.musicId, result.score) +
                                 " : " + title + "\n" + std::string(kArtistIndent, ' ') + artist)
                                    .c_str());
    }
}

void MusicSearchTest::Term() {
    framework::RequestSubMonitorPage(framework::SubMonitorPage::Blank);
}

}  // namespace PellinorTest
