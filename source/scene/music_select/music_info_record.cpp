#include <algorithm>
#include <span>
#include <string>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/rival_game_data.h"
#include "gamedata/player/skill_level_styles.h"
#include "gamedata/registry.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/switches/event_params.h"
#include "platform/text/format.h"
#include "scene/music_select/info_layout.h"
#include "scene/music_select/music_info.h"

namespace MusicSelectComponent {

using namespace MusicInfoLayout;
using MusicSelectLayout::ShowClearMark;
using MusicSelectLayout::ShowGrade;

namespace {

constexpr const char* kRowStyle = "[f:12][c:FFFFFF][sz:20]";
/// From this EX-score rate, in per mille, the panel shows what is missing to the maximum.
constexpr int kNearMaximumRate = 980;
constexpr int kAverageLevels = HiscoreEntry::kLevelGroupCount;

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
    std::string name(static_cast<std::size_t>(width), '0');
    name[static_cast<std::size_t>(width - 1 - place)] = '1';
    return name;
}

/// Puts a number on digit clips, ones first; `dimAllLeading` dims every leading zero, else only the highest place.
void ShowDigits(QZ2D::CLayerBase& layer, const std::string& prefix, int width, int value,
                std::span<const VEM_BITMAP_INFO, 10> digits, const QZ2D::ColorF& color, const QZ2D::ColorF& leading,
                bool dimAllLeading = true) {
    int rest = std::max(value, 0);
    for (int place = 0; place < width; ++place) {
        QZ2D::CMovieClip* clip = layer.GetMovieClip(prefix + PlaceName(place, width) + "_usr");
        const bool leadingZero = rest == 0 && place != 0 && (dimAllLeading || place == width - 1);
        if (clip) {
            clip->SetBitmapInfo(digits[static_cast<std::size_t>(rest % 10)]);
            clip->SetColorRGBA(leadingZero ? leading : color);
        }
        rest /= 10;
    }
}

}  // namespace

void CMusicInfo2::RefreshRankings(const MusicInfoEntry* music) {
    const int musicId = m_entry.musicId;
    const int chart = m_entry.chart;
    const HiscoreEntry* hiscore =
        IsSpecialTrackMusic(musicId) ? nullptr : GameData<CMusicHiscoreGameData>().GetEntry(musicId, chart);
    const int skill = GetPlayerSkillLevel(GetPlayerInfo());
    // The averages are kept for the thirteen skill levels only; any other level has no row.
    const bool average = hiscore && IsEventEnabled(EventSwitchId::SKILLLEVEL_AVERAGE_SCORE_DISP_ENABLE) && skill >= 0 &&
                         skill < kAverageLevels;
    m_exDisplay = std::clamp(GetExScoreDisplayOption(), 0, 1);
    const bool ex = m_exDisplay == 1;

    const CRivalGameData& rivals = GameData<CRivalGameData>();
    const int rivalCount = rivals.GetRivalCount();
    const bool hasRivals = IsTableMusicId(musicId) && IsChartSlot(chart) && !IsSpecialTrackMusic(musicId);
    RivalChartRanking ranking = hasRivals ? rivals.GetComparison(musicId, chart) : RivalChartRanking{};
    if (hasRivals) {
        if (ex)
            RankRivalsBySecondScore(ranking, rivalCount);
        else
            RankRivalsByScore(ranking, rivalCount);
    }
    const std::array<bool, kRivalRows> rowShown = {hasRivals && rivalCount >= 1, hasRivals && rivalCount >= 1,
                                                   hasRivals && rivalCount >= 2, hasRivals && rivalCount >= 3};

    QZ2D::CLayerBase* layer = GetLayer(kRanking);
    if (layer) {
        for (int row = 0; row < kRivalRows; ++row) {
            const auto mark = static_cast<std::size_t>(ranking[static_cast<std::size_t>(row)].result.clear);
            layer->SetClipVisible(RivalClip(row, "/medal_usr"), rowShown[static_cast<std::size_t>(row)]);
            layer->SetClipTexture(RivalClip(row, "/medal_usr"),
                                  mark < std::size(kMedalNames) ? kMedalNames[mark] : kMedalNames[0]);
            layer->SetClipVisible(RivalClip(row, "/lamp_usr"), ranking[static_cast<std::size_t>(row)].own);
        }
        layer->SetClipVisible("score_average_usr", average);
        for (const char* frame :
             {"ranking_rival_usr/bg_max_usr", "ranking_top_usr/bg_max_usr", "score_average_usr/bg_max_usr"})
            layer->SetClipVisible(frame, ex);
        layer->SetClipVisible("ranking_top_usr/top_all_usr/lamp_usr",
                              hiscore && IsOwnTopScore(*hiscore, HiscoreScope::Area));
        layer->SetClipVisible("ranking_top_usr/top_store_usr/lamp_usr",
                              hiscore && IsOwnTopScore(*hiscore, HiscoreScope::Local));
    }

    const HiscoreTop area = hiscore ? (ex ? hiscore->areaEx : hiscore->area) : HiscoreTop{};
    const HiscoreTop store = hiscore ? (ex ? hiscore->localEx : hiscore->local) : HiscoreTop{};
    const auto averageScore = static_cast<int>(!average ? 0
                                               : ex ? hiscore->averageExScoreByLevel[static_cast<std::size_t>(skill)]
                                                    : hiscore->averageScoreByLevel[static_cast<std::size_t>(skill)]);
    m_texts[kAreaName].SetTextF("%s%s", kRowStyle, area.name.c_str());
    m_texts[kAreaName + 1].SetTextF("%s%d", kRowStyle, static_cast<int>(area.score));
    m_texts[kAreaName + 2].SetTextF("%s%s", kRowStyle, store.name.c_str());
    m_texts[kAreaName + 3].SetTextF("%s%d", kRowStyle, static_cast<int>(store.score));
    for (int row = 0; row < kRivalRows; ++row) {
        const RivalCompareEntry& entry = ranking[static_cast<std::size_t>(row)];
        const bool shown = rowShown[static_cast<std::size_t>(row)];
        CULKazariFont& name = m_texts[static_cast<std::size_t>(kFirstRivalName + row * 2)];
        CULKazariFont& score = m_texts[static_cast<std::size_t>(kFirstRivalName + row * 2 + 1)];
        name.SetTextF("%s%s", kRowStyle, entry.name.c_str());
        score.SetTextF("%s%d", kRowStyle, static_cast<int>(ex ? entry.result.exScore : entry.result.score));
        name.SetVisible(shown);
        score.SetVisible(shown);
    }
    std::string averageName;
    if (hiscore) {
        const auto& levels = GetSkillLevelPanelStyles().levels;
        const std::size_t style = skill >= 1 && skill <= 12 && static_cast<std::size_t>(skill) < levels.size()
                                      ? static_cast<std::size_t>(skill)
                                      : 0;
        averageName = levels.empty() ? std::string() : levels[style].name;
    }
    m_texts[kAverageName].SetTextF("%s%s", kRowStyle, averageName.c_str());
    m_texts[kAverageScore].SetTextF("%s%d", kRowStyle, averageScore);
    m_texts[kAverageName].SetVisible(average);
    m_texts[kAverageScore].SetVisible(average);

    const std::array<std::pair<int, int>, 7> exRates = {{
        {kFirstExRate, static_cast<int>(hiscore ? hiscore->areaEx.score : 0)},
        {kFirstExRate + 1, static_cast<int>(hiscore ? hiscore->localEx.score : 0)},
        {kFirstExRate + 2, static_cast<int>(ranking[0].result.exScore)},
        {kFirstExRate + 3, static_cast<int>(ranking[1].result.exScore)},
        {kFirstExRate + 4, static_cast<int>(ranking[2].result.exScore)},
        {kFirstExRate + 5, static_cast<int>(ranking[3].result.exScore)},
        {kAverageExRate,
         static_cast<int>(average ? hiscore->averageExScoreByLevel[static_cast<std::size_t>(skill)] : 0)},
    }};
    for (std::size_t i = 0; i < exRates.size(); ++i) {
        const auto [text, value] = exRates[i];
        CULKazariFont& rate = m_texts[static_cast<std::size_t>(text)];
        const bool rowVisible = i < 2 ? true : i < 6 ? rowShown[i - 2] : average;
        if (!ex || !music) {
            rate.SetVisible(false);
            continue;
        }
        rate.SetText(MusicInfoTexts::FormatExScoreRate(*music, m_entry.chart, value));
        rate.SetVisible(rowVisible);
    }
}

void CMusicInfo2::RefreshRecord() {
    m_crossLink = IsCrossLinkOptionOn();
    const RecordKind kind = m_crossLink ? RecordKind::BestOfAll : RecordKind::BestOfTwo;
    const int musicId = m_entry.musicId;
    const int chart = m_entry.chart;
    const MusicInfoEntry* music = FindMusic(musicId);
    const ChartRecord* record = GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart);

    const int mark = record ? static_cast<int>(GetRecordBestClear(*record, kind)) : 0;
    const int grade = record ? static_cast<int>(GetRecordBestValue(*record, kind)) : 0;
    ShowClearMark(GetTexture(kMark), mark);
    ShowGrade(GetTexture(kGrade), grade);
    for (const int texture : {kMark, kGrade}) {
        GetTexture(texture).SetVisible(true);
        GetTexture(texture).ResetApplied();
    }
    if (!m_parent)
        return;

    const auto score = static_cast<int>(record ? GetRecordBestScore(*record, kind) : 0);
    ShowDigits(*m_parent, "info_usr/", kScoreDigits, score, m_largeDigits, vem::kWhite, kLeadingScore);
    const RecordKind exKind = m_crossLink ? RecordKind::BestOfAll : RecordKind::Set1;
    const auto exScore = static_cast<int>(record ? GetRecordBestExScore(*record, exKind) : 0);
    ShowDigits(*m_parent, "info_usr/ex_score_usr/num_usr/num_", kExScoreDigits, exScore, m_smallDigits, kExColor,
               kExLeading);

    QZ2D::CMovieClip* maxScore = m_parent->GetMovieClip("info_usr/max_score_usr/num_usr");
    if (!music) {
        m_parent->SetClipVisible("info_usr/max_score_usr/num_usr", false);
    } else if (maxScore) {
        const int rate = GetChartExScoreRate(*music, chart, exScore);
        const bool nearMaximum = rate >= kNearMaximumRate;
        maxScore->SetSymbol(nearMaximum ? "num_max" : "num_max_per");
        maxScore->SetColorRGBA(nearMaximum ? kExColor : vem::kWhite);
        const std::string prefix = "info_usr/max_score_usr/num_usr/num_";
        if (nearMaximum)
            ShowDigits(*m_parent, prefix, kMaxScoreDigits, GetChartRemainingExScore(*music, chart, exScore),
                       m_smallDigits, kExColor, kExLeading);
        else
            ShowDigits(*m_parent, prefix, kMaxScoreDigits, rate, m_smallDigits, vem::kWhite, kWhiteLeading, false);
    }
    const bool linkBetter = record && m_crossLink && record->score3 > std::max(record->score1, record->score2);
    m_parent->SetClipVisible("info_usr/link_usr/on_usr", linkBetter);
}

}  // namespace MusicSelectComponent
