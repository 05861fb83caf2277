/*
 * Orders the charts of a folder by a chosen sort. The sorts beyond the title compare their own
 * keys first and fall back on the title order for ties, with a three-way result passed from key to
 * key. SortCharts looks up the facts of its charts once, sorts the pairs and writes the charts
 * back, whereas the comparators handed out as function pointers look up both charts at each call.
 * Both routes read the same table, indexed by sort type, so its rows must follow the SortType
 * values.
 */
#include "scene/music_select/model/sort_orders.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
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
    // The bytes compare as unsigned, so kana from 0xB1 up come after ASCII, and an empty reading
    // comes first.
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
    // Both sides are mixes here, since the kind check has returned otherwise. They compare by name
    // and then id, with an empty name and a default id standing in for a missing track.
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
    // The later keys separate charts that share both readings, such as the difficulties of one
    // music; older releases go first.
    if (const int dates = Compare(fa.ReleaseDate(), fb.ReleaseDate()))
        return dates;
    if (const int types = Compare(fa.DifficultyType(), fb.DifficultyType()))
        return types;
    return Compare(a.musicId, b.musicId);
}

/// The record keys of the clear-mark and grade orders, higher first; for mixes those of the play record.
int RecordOrder(const ChartFacts& fa, const ChartFacts& fb, bool gradeFirst) {
    // The kind is read from `fa` alone, so both charts must be of one kind; KindKeysTitle settles
    // that before it calls the keys.
    const bool mix = fa.isMix;
    const std::uint32_t clearA = mix ? fa.MixClear() : fa.BestClear();
    const std::uint32_t clearB = mix ? fb.MixClear() : fb.BestClear();
    const std::uint32_t gradeA = mix ? fa.MixGrade() : fa.BestGrade();
    const std::uint32_t gradeB = mix ? fb.MixGrade() : fb.BestGrade();
    const std::uint32_t scoreA = mix ? fa.MixScore() : fa.BestScore();
    const std::uint32_t scoreB = mix ? fb.MixScore() : fb.BestScore();
    // Swapped arguments turn the ascending comparison into a descending one: grades 6 and 4 give
    // Compare(4, 6) = -1, so the 6 goes first. The grade order reads grade, score, clear; the
    // other reads clear, grade, score.
    const int keys[3] = {gradeFirst ? Compare(gradeB, gradeA) : Compare(clearB, clearA),
                         gradeFirst ? Compare(scoreB, scoreA) : Compare(gradeB, gradeA),
                         gradeFirst ? Compare(clearB, clearA) : Compare(scoreB, scoreA)};
    for (const int key : keys) {
        if (key)
            return key;
    }
    // On equal records the higher level goes first, then the higher slot, then the earlier date.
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

/// Music before mix, then the sort's own keys, then the title order.
template <int (*Keys)(const ChartFacts& fa, const ChartFacts& fb)>
bool KindKeysTitle(const SortItem& a, const SortItem& b) {
    // Kinds are settled first because the keys of a mix and of a music are not comparable; mixing
    // them would break the strict weak order that std::sort needs.
    if (const int kinds = CompareKinds(a.facts, b.facts))
        return kinds < 0;
    if (const int keys = Keys(a.facts, b.facts))
        return keys < 0;
    return TitleOrder(a.chart, b.chart, a.facts, b.facts) < 0;
}

bool TitleItems(const SortItem& a, const SortItem& b) {
    return TitleOrder(a.chart, b.chart, a.facts, b.facts) < 0;
}

int ArtistKeys(const ChartFacts& fa, const ChartFacts& fb) {
    if (fa.isMix)
        return Compare(fa.track ? fa.track->player_name : std::string(),
                       fb.track ? fb.track->player_name : std::string());
    return CompareReadingText(fa.artistReading, fb.artistReading);
}

int LevelKeys(const ChartFacts& fa, const ChartFacts& fb) {
    if (fa.isMix) {
        if (const int levels = Compare(fa.MixLevel(), fb.MixLevel()))
            return levels;
        return Compare(fa.MixHighestSlot(), fb.MixHighestSlot());
    }
    if (const int levels = Compare(fa.Level(), fb.Level()))
        return levels;
    // Higher clear rates go first, in step with the group keys that level folders build from 100
    // minus the rate.
    return Compare(fb.ClearRate(), fa.ClearRate());
}

int ReleaseDateKeys(const ChartFacts& fa, const ChartFacts& fb) {
    return fa.isMix ? Compare(fa.MixDate(), fb.MixDate()) : Compare(fa.ReleaseDate(), fb.ReleaseDate());
}

int ClearMarkKeys(const ChartFacts& fa, const ChartFacts& fb) {
    return RecordOrder(fa, fb, false);
}

int ScoreGradeKeys(const ChartFacts& fa, const ChartFacts& fb) {
    return RecordOrder(fa, fb, true);
}

/// The first of the keys, in order, that tells two charts apart.
template <class... Keys>
int FirstDifference(Keys... keys) {
    // The comma fold visits the keys from left to right; once `order` is non-zero the remaining
    // ones are not evaluated.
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
            // Rates 985 and 979 compare by rate, 985 and 990 by shortfall. Charts at 980 or more
            // beat the rest by rate anyway, so switching keys keeps the order transitive.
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
    // Passing true keeps mixes in the music branch of the title order, so the kind doesn't decide
    // ties here.
    return order ? order < 0 : TitleOrder(ia.chart, ib.chart, fa, fb, true) < 0;
}

using ItemOrder = bool (*)(const SortItem& a, const SortItem& b);

struct SortOrder {
    ItemOrder items;
    bool perChart;  ///< The order depends on the chart rather than the music.
};

/// By sort type; sort 0 orders as the title sort, with its comparator.
constexpr SortOrder kSortOrders[kSortCount] = {
    {TitleItems, false},
    {TitleItems, false},
    {KindKeysTitle<ArtistKeys>, false},
    {KindKeysTitle<LevelKeys>, true},
    {KindKeysTitle<ReleaseDateKeys>, false},
    {KindKeysTitle<ClearMarkKeys>, true},
    {KindKeysTitle<ScoreGradeKeys>, true},
    {ExScoreRateItems, true},
};

template <std::uint32_t Sort>
bool CompareCharts(const ChartSelection& a, const ChartSelection& b) {
    return kSortOrders[Sort].items({a, GetChartFacts(a)}, {b, GetChartFacts(b)});
}

template <std::uint32_t... Sorts>
constexpr std::array<SortComparator, kSortCount> MakeComparators(std::integer_sequence<std::uint32_t, Sorts...>) {
    // Expands to sorts 1, 1, 2 and on to 7, so sort 0 yields the very same pointer as
    // CompareByTitle.
    return {CompareCharts < Sorts == 0 ? 1 : Sorts > ...};
}

constexpr std::array<SortComparator, kSortCount> kComparators =
    MakeComparators(std::make_integer_sequence<std::uint32_t, kSortCount>());

constexpr SortComparator ComparatorOf(SortType sort) {
    return kComparators[static_cast<std::uint32_t>(sort)];
}

}  // namespace

// ComparatorOf is constexpr, so these pointers are constant-initialised and can be used by static
// initialisers elsewhere.
const SortComparator CompareByTitle = ComparatorOf(SortType::Title);
const SortComparator CompareByArtist = ComparatorOf(SortType::Artist);
const SortComparator CompareByLevel = ComparatorOf(SortType::Level);
const SortComparator CompareByReleaseDate = ComparatorOf(SortType::ReleaseDate);
const SortComparator CompareByClearMark = ComparatorOf(SortType::ClearMark);
const SortComparator CompareByScoreGrade = ComparatorOf(SortType::ScoreGrade);
const SortComparator CompareByExScoreRate = ComparatorOf(SortType::ExScoreRate);

SortComparator GetSortComparator(std::uint32_t sort) {
    return sort < kSortCount ? kComparators[sort] : nullptr;
}

void SortCharts(std::vector<ChartSelection>& charts, std::uint32_t sort) {
    const ItemOrder order = kSortOrders[sort < kSortCount ? sort : 1].items;
    std::vector<SortItem> items;
    items.reserve(charts.size());
    for (const ChartSelection& chart : charts)
        items.push_back({chart, GetChartFacts(chart)});
    // std::sort isn't stable: charts that tie on the last key of the title order may change
    // places.
    std::sort(items.begin(), items.end(), order);
    for (std::size_t i = 0; i < items.size(); ++i)
        charts[i] = items[i].chart;
}

bool IsDifficultySort(std::uint32_t sort) {
    // The range check comes first, so the table isn't read out of bounds. Title sorts count as per
    // music, although the difficulty type can break their ties.
    return sort >= kSortCount || kSortOrders[sort].perChart;
}

}  // namespace MusicSelect
