/*
 * Fills the two parts of the panel that depend on play results: the ranking rows and the player's
 * own record for the chart in m_entry. RefreshRankings takes ready-made rows from
 * DecideInfoRankings and spreads them over clips and texts. RefreshRecord reads the chart record
 * itself and draws mark, grade and scores, with ShowDigits writing each number digit by digit onto
 * the parent's clips. Both are steps of Refresh, and the ranking texts have to be filled after
 * RefreshTexts, which empties every text.
 */
#include <algorithm>
#include <span>
#include <string>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/rules/player_options.h"
#include "platform/text/format.h"
#include "scene/music_select/info_layout.h"
#include "scene/music_select/model/info_rankings.h"
#include "scene/music_select/music_info.h"

namespace MusicSelectComponent {

using namespace MusicInfoLayout;
using MusicSelectLayout::ShowClearMark;
using MusicSelectLayout::ShowGrade;

namespace {

constexpr const char* kRowStyle = "[f:12][c:FFFFFF][sz:20]";
/// From this EX-score rate, in per mille, the panel shows what is missing to the maximum.
constexpr int kNearMaximumRate = 980;

// Indexed by a rival's clear value, so the order has to follow that value: 0 gives "mark_no" and 5
// gives "mark_puc".
constexpr std::string_view kMedalNames[] = {"mark_no",      "mark_crash", "mark_comp",
                                            "mark_comp_ex", "mark_uc",    "mark_puc"};

constexpr int kScoreDigits = 8;
constexpr int kExScoreDigits = 5;
constexpr int kMaxScoreDigits = 3;
constexpr QZ2D::ColorF kLeadingScore = {1, 1, 1, 0.3f};
constexpr QZ2D::ColorF kExColor = {255, 240, 0, 1};
constexpr QZ2D::ColorF kExLeading = {255, 240, 0, 0.15f};
constexpr QZ2D::ColorF kWhiteLeading = {1, 1, 1, 0.15f};

/// "1" shifted to a place, written in binary over `width` characters: the names of the digit clips.
std::string PlaceName(int place, int width) {
    // Place 0 is the ones digit and ends up rightmost: place 0 of width 5 gives "00001", place 2
    // gives "00100".
    std::string name(static_cast<std::size_t>(width), '0');
    name[static_cast<std::size_t>(width - 1 - place)] = '1';
    return name;
}

/// Puts a number on digit clips, ones first; `dimAllLeading` dims every leading zero, else only the highest place.
void ShowDigits(QZ2D::CLayerBase& layer, const std::string& prefix, int width, int value,
                std::span<const VEM_BITMAP_INFO, 10> digits, const QZ2D::ColorF& color, const QZ2D::ColorF& leading,
                bool dimAllLeading = true) {
    // A negative value is shown as 0; without the clamp, rest % 10 could be negative and index
    // outside the digits.
    int rest = std::max(value, 0);
    for (int place = 0; place < width; ++place) {
        QZ2D::CMovieClip* clip = layer.GetMovieClip(prefix + PlaceName(place, width) + "_usr");
        // A place is leading once nothing is left of the value, but the ones place never is, so 0
        // still shows one full digit. With width 3, the value 7 dims both zeros; with
        // dimAllLeading off only the first is dimmed and "07" stays lit, which suits a rate in per
        // mille read as 0.7 percent.
        const bool leadingZero = rest == 0 && place != 0 && (dimAllLeading || place == width - 1);
        if (clip) {
            clip->SetBitmapInfo(digits[static_cast<std::size_t>(rest % 10)]);
            clip->SetColorRGBA(leadingZero ? leading : color);
        }
        // Runs even when the clip is missing, so that later places still get their own digit.
        // Digits beyond the width are dropped: 1234 on three places shows 234.
        rest /= 10;
    }
}

}  // namespace

void CMusicInfo2::RefreshRankings(const MusicInfoEntry* music) {
    // The option is only what is asked for; whether EX scores are really shown is what
    // DecideInfoRankings returns in rankings.ex, and the rest of the method goes by that.
    m_exDisplay = std::clamp(GetExScoreDisplayOption(), 0, 1);
    const MusicSelect::InfoRankings rankings = MusicSelect::DecideInfoRankings(m_entry, m_exDisplay == 1);
    const bool ex = rankings.ex;
    if (QZ2D::CLayerBase* layer = GetLayer(kRanking)) {
        for (int row = 0; row < kRivalRows; ++row) {
            const MusicSelect::InfoRankings::Row& rival = rankings.rivals[static_cast<std::size_t>(row)];
            // The cast turns a negative clear value into a huge index, so the single bound check
            // below sends both negative and too large values to the first medal.
            const auto mark = static_cast<std::size_t>(rival.clear);
            layer->SetClipVisible(RivalClip(row, "/medal_usr"), rival.shown);
            layer->SetClipTexture(RivalClip(row, "/medal_usr"),
                                  mark < std::size(kMedalNames) ? kMedalNames[mark] : kMedalNames[0]);
            layer->SetClipVisible(RivalClip(row, "/lamp_usr"), rival.own);
        }
        layer->SetClipVisible("score_average_usr", rankings.averageShown);
        for (const char* frame :
             {"ranking_rival_usr/bg_max_usr", "ranking_top_usr/bg_max_usr", "score_average_usr/bg_max_usr"})
            layer->SetClipVisible(frame, ex);
        layer->SetClipVisible("ranking_top_usr/top_all_usr/lamp_usr", rankings.areaTopIsOwn);
        layer->SetClipVisible("ranking_top_usr/top_store_usr/lamp_usr", rankings.storeTopIsOwn);
    }

    m_texts[kAreaName].SetTextF("%s%s", kRowStyle, rankings.area.name.c_str());
    m_texts[kAreaName + 1].SetTextF("%s%d", kRowStyle, rankings.area.score);
    m_texts[kAreaName + 2].SetTextF("%s%s", kRowStyle, rankings.store.name.c_str());
    m_texts[kAreaName + 3].SetTextF("%s%d", kRowStyle, rankings.store.score);
    for (int row = 0; row < kRivalRows; ++row) {
        const MusicSelect::InfoRankings::Row& rival = rankings.rivals[static_cast<std::size_t>(row)];
        // Name and score of a row are neighbours: row 0 uses texts 12 and 13, row 3 uses 18 and
        // 19, right below kFirstExRate at 20. More rows would run into the rates.
        CULKazariFont& name = m_texts[static_cast<std::size_t>(kFirstRivalName + row * 2)];
        CULKazariFont& score = m_texts[static_cast<std::size_t>(kFirstRivalName + row * 2 + 1)];
        name.SetTextF("%s%s", kRowStyle, rival.name.c_str());
        score.SetTextF("%s%d", kRowStyle, rival.score);
        name.SetVisible(rival.shown);
        score.SetVisible(rival.shown);
    }
    m_texts[kAverageName].SetTextF("%s%s", kRowStyle, rankings.averageName.c_str());
    m_texts[kAverageScore].SetTextF("%s%d", kRowStyle, rankings.averageScore);
    m_texts[kAverageName].SetVisible(rankings.averageShown);
    m_texts[kAverageScore].SetVisible(rankings.averageShown);

    struct ExRate {
        int text;
        const MusicSelect::InfoRankings::Row* row;
    };
    // Wraps the average in a Row so that it can go through the same loop as the tops and rivals;
    // only the two fields the loop reads are set.
    const MusicSelect::InfoRankings::Row average = {.exScore = rankings.averageExScore, .shown = rankings.averageShown};
    // These have to stay references into rankings: the loop recognises the two tops by comparing
    // addresses.
    const MusicSelect::InfoRankings::Row& area = rankings.area;
    const MusicSelect::InfoRankings::Row& store = rankings.store;
    const ExRate exRates[] = {
        {kFirstExRate, &area},
        {kFirstExRate + 1, &store},
        {kFirstExRate + 2, &rankings.rivals[0]},
        {kFirstExRate + 3, &rankings.rivals[1]},
        {kFirstExRate + 4, &rankings.rivals[2]},
        {kFirstExRate + 5, &rankings.rivals[3]},
        {kAverageExRate, &average},
    };
    for (const auto& [text, row] : exRates) {
        CULKazariFont& rate = m_texts[static_cast<std::size_t>(text)];
        // The rate is computed from the music entry, so without one, or outside EX display, the
        // text is hidden and nothing is formatted.
        if (!ex || !music) {
            rate.SetVisible(false);
            continue;
        }
        rate.SetText(MusicInfoTexts::FormatExScoreRate(*music, m_entry.chart, row->exScore));
        // The two tops always show their rate.
        rate.SetVisible(row == &area || row == &store || row->shown);
    }
}

void CMusicInfo2::RefreshRecord() {
    m_crossLink = IsCrossLinkOptionOn();
    const gamedata::RecordKind kind = m_crossLink ? gamedata::RecordKind::BestOfAll : gamedata::RecordKind::BestOfTwo;
    const int musicId = m_entry.musicId;
    const int chart = m_entry.chart;
    const MusicInfoEntry* music = FindMusic(musicId);
    const ChartRecord* record = gamedata::GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart);

    // A chart without a record gets mark 0 and grade 0, and both textures are still shown.
    const int mark = record ? static_cast<int>(GetRecordBestClear(*record, kind)) : 0;
    const int grade = record ? static_cast<int>(GetRecordBestValue(*record, kind)) : 0;
    ShowClearMark(GetTexture(kMark), mark);
    ShowGrade(GetTexture(kGrade), grade);
    // Refresh resets its textures before this method picks the mark and grade, so these two need a
    // reset of their own.
    for (const int texture : {kMark, kGrade}) {
        GetTexture(texture).SetVisible(true);
        GetTexture(texture).ResetApplied();
    }
    // Mark and grade are textures of the panel and are done by now; everything below writes to
    // clips of the parent.
    if (!m_parent)
        return;

    const auto score = static_cast<int>(record ? GetRecordBestScore(*record, kind) : 0);
    ShowDigits(*m_parent, "info_usr/", kScoreDigits, score, m_largeDigits, vem::kWhite, kLeadingScore);
    // Without the cross link the EX score comes from Set1 alone, while the normal score above
    // takes BestOfTwo.
    const gamedata::RecordKind exKind = m_crossLink ? gamedata::RecordKind::BestOfAll : gamedata::RecordKind::Set1;
    const auto exScore = static_cast<int>(record ? GetRecordBestExScore(*record, exKind) : 0);
    ShowDigits(*m_parent, "info_usr/ex_score_usr/num_usr/num_", kExScoreDigits, exScore, m_smallDigits, kExColor,
               kExLeading);

    QZ2D::CMovieClip* maxScore = m_parent->GetMovieClip("info_usr/max_score_usr/num_usr");
    if (!music) {
        m_parent->SetClipVisible("info_usr/max_score_usr/num_usr", false);
    } else if (maxScore) {
        // Two displays share these digits. A rate of 964 is shown as it is, in white; from 980 on,
        // the EX score still missing to the maximum replaces it in the EX colour.
        const int rate = GetChartExScoreRate(*music, chart, exScore);
        const bool nearMaximum = rate >= kNearMaximumRate;
        // The symbol is swapped before the digits are written, since the digit clips lie below
        // this clip.
        maxScore->SetSymbol(nearMaximum ? "num_max" : "num_max_per");
        maxScore->SetColorRGBA(nearMaximum ? kExColor : vem::kWhite);
        const std::string prefix = "info_usr/max_score_usr/num_usr/num_";
        if (nearMaximum)
            ShowDigits(*m_parent, prefix, kMaxScoreDigits, GetChartRemainingExScore(*music, chart, exScore),
                       m_smallDigits, kExColor, kExLeading);
        else
            ShowDigits(*m_parent, prefix, kMaxScoreDigits, rate, m_smallDigits, vem::kWhite, kWhiteLeading, false);
    }
    // Lit only when the third score alone is strictly the best; a tie with the better of the other
    // two leaves it off.
    const bool linkBetter = record && m_crossLink && record->score3 > std::max(record->score1, record->score2);
    m_parent->SetClipVisible("info_usr/link_usr/on_usr", linkBetter);
}

}  // namespace MusicSelectComponent
