#include "scene/music_select/model/sort_orders.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "gamedata/mix/automa_music_data.h"
#include "scene/music_select/model/chart_facts.h"

namespace MusicSelect {

namespace {

constexpr int kNearPerfectRate = 980;

/// A chart with what the orders read of it, looked up once for a whole sort.
struct SortItem {
    ChartSelection chart;
    ChartFacts facts;
};

/// -1, 0 or 1, as a three-way comparison that leaves ties to the next key.
template <class T>
int Compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

/// Half-width readings compare by their bytes, which follow the order of the syllables.
int CompareReadingText(std::string_view a, std::string_view b) {
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

/// Music before mix: negative when a goes first, positive when b does, 0 when both are of one kind.
int CompareKinds(const ChartFacts& a, const ChartFacts& b) {
    return Compare(a.isMix, b.isMix);
}

/// `asMusics` reads mixes as musics, as the EX-score order does.
int TitleOrder(const ChartSelection& a, const ChartSelection& b, const ChartFacts& fa, const ChartFacts& fb,
               bool asMusics = false) {
    if (!asMusics) {
        if (const int kinds = CompareKinds(fa, fb))
            return kinds;
    }
    if (fa.isMix && !asMusics) {
        if (const int names =
                Compare(fa.track ? fa.track->mix_name : std::string(), fb.track ? fb.track->mix_name : std::string()))
            return names;
        return Compare(fa.track ? fa.track->mix_id : MixKey(), fb.track ? fb.track->mix_id : MixKey());
    }
    if (const int titles = CompareReadingText(fa.titleReading, fb.titleReading))
        return titles;
    if (const int artists = CompareReadingText(fa.artistReading, fb.artistReading))
        return artists;
    if (const int dates = Compare(fa.ReleaseDate(), fb.ReleaseDate()))
        return dates;
    if (const int types = Compare(fa.DifficultyType(), fb.DifficultyType()))
        return types;
    return Compare(a.musicId, b.musicId);
}

/// The record keys of the clear-mark and grade orders, higher first; for mixes those of the play record.
int RecordOrder(const ChartFacts& fa, const ChartFacts& fb, bool gradeFirst) {
    const bool mix = fa.isMix;
    const std::uint32_t clearA = mix ? fa.MixClear() : fa.BestClear();
    const std::uint32_t clearB = mix ? fb.MixClear() : fb.BestClear();
    const std::uint32_t gradeA = mix ? fa.MixGrade() : fa.BestGrade();
    const std::uint32_t gradeB = mix ? fb.MixGrade() : fb.BestGrade();
    const std::uint32_t scoreA = mix ? fa.MixScore() : fa.BestScore();
    const std::uint32_t scoreB = mix ? fb.MixScore() : fb.BestScore();
    const int keys[3] = {gradeFirst ? Compare(gradeB, gradeA) : Compare(clearB, clearA),
                         gradeFirst ? Compare(scoreB, scoreA) : Compare(gradeB, gradeA),
                         gradeFirst ? Compare(clearB, clearA) : Compare(scoreB, scoreA)};
    for (const int key : keys) {
        if (key)
            return key;
    }
    if (mix) {
        if (const int levels = Compare(fb.MixLevel(), fa.MixLevel()))
            return levels;
        if (const int slots = Compare(fb.MixHighestSlot(), fa.MixHighestSlot()))
            return slots;
        return Compare(fa.MixDate(), fb.MixDate());
    }
    if (const int levels = Compare(fb.Level(), fa.Level()))
        return levels;
    if (const int types = Compare(fb.DifficultyType(), fa.DifficultyType()))
        return types;
    return Compare(fa.ReleaseDate(), fb.ReleaseDate());
}

bool ByRecords(const SortItem& ia, const SortItem& ib, bool gradeFirst) {
    const ChartSelection& a = ia.chart;
    const ChartSelection& b = ib.chart;
    const ChartFacts& fa = ia.facts;
    const ChartFacts& fb = ib.facts;
    if (const int kinds = CompareKinds(fa, fb))
        return kinds < 0;
    if (const int order = RecordOrder(fa, fb, gradeFirst))
        return order < 0;
    return TitleOrder(a, b, fa, fb) < 0;
}

bool TitleItems(const SortItem& a, const SortItem& b) {
    return TitleOrder(a.chart, b.chart, a.facts, b.facts) < 0;
}

bool ArtistItems(const SortItem& ia, const SortItem& ib) {
    const ChartSelection& a = ia.chart;
    const ChartSelection& b = ib.chart;
    const ChartFacts& fa = ia.facts;
    const ChartFacts& fb = ib.facts;
    if (const int kinds = CompareKinds(fa, fb))
        return kinds < 0;
    int artists = 0;
    if (fa.isMix)
        artists =
            Compare(fa.track ? fa.track->player_name : std::string(), fb.track ? fb.track->player_name : std::string());
    else
        artists = CompareReadingText(fa.artistReading, fb.artistReading);
    return artists ? artists < 0 : TitleOrder(a, b, fa, fb) < 0;
}

bool LevelItems(const SortItem& ia, const SortItem& ib) {
    const ChartSelection& a = ia.chart;
    const ChartSelection& b = ib.chart;
    const ChartFacts& fa = ia.facts;
    const ChartFacts& fb = ib.facts;
    if (const int kinds = CompareKinds(fa, fb))
        return kinds < 0;
    if (fa.isMix) {
        if (const int levels = Compare(fa.MixLevel(), fb.MixLevel()))
            return levels < 0;
        if (const int slots = Compare(fa.MixHighestSlot(), fb.MixHighestSlot()))
            return slots < 0;
    } else {
        if (const int levels = Compare(fa.Level(), fb.Level()))
            return levels < 0;
        if (const int rates = Compare(fb.ClearRate(), fa.ClearRate()))
            return rates < 0;
    }
    return TitleOrder(a, b, fa, fb) < 0;
}

bool ReleaseDateItems(const SortItem& ia, const SortItem& ib) {
    const ChartSelection& a = ia.chart;
    const ChartSelection& b = ib.chart;
    const ChartFacts& fa = ia.facts;
    const ChartFacts& fb = ib.facts;
    if (const int kinds = CompareKinds(fa, fb))
        return kinds < 0;
    const int dates = fa.isMix ? Compare(fa.MixDate(), fb.MixDate()) : Compare(fa.ReleaseDate(), fb.ReleaseDate());
    return dates ? dates < 0 : TitleOrder(a, b, fa, fb) < 0;
}

bool ClearMarkItems(const SortItem& a, const SortItem& b) {
    return ByRecords(a, b, false);
}

bool ScoreGradeItems(const SortItem& a, const SortItem& b) {
    return ByRecords(a, b, true);
}

/// The first of the keys, in order, that tells two charts apart.
template <class... Keys>
int FirstDifference(Keys... keys) {
    int order = 0;
    ((order = order ? order : keys()), ...);
    return order;
}

bool ExScoreRateItems(const SortItem& ia, const SortItem& ib) {
    // Mixes are read as musics here: they have no EX score of their own.
    const ChartFacts& fa = ia.facts;
    const ChartFacts& fb = ib.facts;
    const int order = FirstDifference(
        [&] {
            const bool near = fa.ExScoreRate() >= kNearPerfectRate && fb.ExScoreRate() >= kNearPerfectRate;
            return near ? Compare(fa.ExScoreShortfall(), fb.ExScoreShortfall())
                        : Compare(fb.ExScoreRate(), fa.ExScoreRate());
        },
        [&] { return Compare(fb.BestExScore(), fa.BestExScore()); },
        [&] { return Compare(fb.BestGrade(), fa.BestGrade()); },
        [&] { return Compare(fb.BestScore(), fa.BestScore()); },
        [&] { return Compare(fb.BestClear(), fa.BestClear()); }, [&] { return Compare(fb.Level(), fa.Level()); },
        [&] { return Compare(fb.DifficultyType(), fa.DifficultyType()); },
        [&] { return Compare(fa.ReleaseDate(), fb.ReleaseDate()); });
    return order ? order < 0 : TitleOrder(ia.chart, ib.chart, fa, fb, true) < 0;
}

using ItemOrder = bool (*)(const SortItem& a, const SortItem& b);

/// By sort type; sort 0 orders as the title sort.
constexpr ItemOrder kItemOrders[kSortCount] = {TitleItems,       TitleItems,     ArtistItems,     LevelItems,
                                               ReleaseDateItems, ClearMarkItems, ScoreGradeItems, ExScoreRateItems};

template <ItemOrder Order>
bool CompareCharts(const ChartSelection& a, const ChartSelection& b) {
    return Order({a, GetChartFacts(a)}, {b, GetChartFacts(b)});
}

}  // namespace

bool CompareByTitle(const ChartSelection& a, const ChartSelection& b) {
    return CompareCharts<TitleItems>(a, b);
}
bool CompareByArtist(const ChartSelection& a, const ChartSelection& b) {
    return CompareCharts<ArtistItems>(a, b);
}
bool CompareByLevel(const ChartSelection& a, const ChartSelection& b) {
    return CompareCharts<LevelItems>(a, b);
}
bool CompareByReleaseDate(const ChartSelection& a, const ChartSelection& b) {
    return CompareCharts<ReleaseDateItems>(a, b);
}
bool CompareByClearMark(const ChartSelection& a, const ChartSelection& b) {
    return CompareCharts<ClearMarkItems>(a, b);
}
bool CompareByScoreGrade(const ChartSelection& a, const ChartSelection& b) {
    return CompareCharts<ScoreGradeItems>(a, b);
}
bool CompareByExScoreRate(const ChartSelection& a, const ChartSelection& b) {
    return CompareCharts<ExScoreRateItems>(a, b);
}

SortComparator GetSortComparator(std::uint32_t sort) {
    constexpr SortComparator kComparators[kSortCount] = {CompareByTitle,      CompareByTitle,       CompareByArtist,
                                                         CompareByLevel,      CompareByReleaseDate, CompareByClearMark,
                                                         CompareByScoreGrade, CompareByExScoreRate};
    return sort < kSortCount ? kComparators[sort] : nullptr;
}

void SortCharts(std::vector<ChartSelection>& charts, std::uint32_t sort) {
    const ItemOrder order = kItemOrders[sort < kSortCount ? sort : 1];
    std::vector<SortItem> items;
    items.reserve(charts.size());
    for (const ChartSelection& chart : charts)
        items.push_back({chart, GetChartFacts(chart)});
    std::sort(items.begin(), items.end(), order);
    for (std::size_t i = 0; i < items.size(); ++i)
        charts[i] = items[i].chart;
}

bool IsDifficultySort(std::uint32_t sort) {
    constexpr bool kPerChart[kSortCount] = {false, false, false, true, false, true, true, true};
    return sort >= kSortCount || kPerChart[sort];
}

}  // namespace MusicSelect
