/*
 * Rates a single play from chart level, score, grade and clear, and ranks the stored chart ratings
 * into the player's profile. UpdateBestKelvance has to run after chart ratings change, since
 * IsChartInBestKelvance compares with the lowest place that it left in the profile.
 */
#include "gamedata/progress/kelvance.h"

#include <algorithm>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"

namespace {

constexpr std::uint32_t kGradeFactors[] = {80, 80, 82, 85, 88, 91, 94, 97, 100, 102, 105};
constexpr std::uint32_t kClearFactors[] = {50, 50, 100, 102, 105, 110};

constexpr std::uint32_t kLevelThresholds[] = {
    0,     2500,  5000,  7500,  10000, 10500, 11000, 11500, 12000, 12500, 13000, 13500, 14000, 14250,
    14500, 14750, 15000, 15250, 15500, 15750, 16000, 16250, 16500, 16750, 17000, 17250, 17500, 17750,
    18000, 18250, 18500, 18750, 19000, 19250, 19500, 19750, 20000, 21000, 22000, 23000,
};
constexpr std::uint32_t kLevelsPerClass = 4;
constexpr int kChartKeysPerMusic = 10;

// A mark beyond the table gets the first factor.
std::uint32_t FactorOf(std::span<const std::uint32_t> factors, auto mark) {
    const auto index = static_cast<std::size_t>(mark);
    return factors[index < factors.size() ? index : 0];
}

struct RatedChart {
    int key = 0;
    int rating = 0;
};

}  // namespace

std::uint32_t CalcTrackKelvance(int musicId, int chart, std::uint32_t score, gamedata::ScoreGrade grade,
                                gamedata::ClearType clear) {
    const MusicInfoEntry* music = FindMusic(musicId);
    if (!music || gamedata::IsSpecialTrackMusic(musicId))
        return 0;
    const int level = gamedata::GetChartLevel(*music, chart);
    // A level that is not valid makes the whole rating 0. Level 20 gives a term of 42; with a
    // score of 10,000,000 and the factors 105 and 110 the steps are 4,200,000, then 4,410,000,
    // then 485.
    const std::uint32_t levelTerm = gamedata::IsChartLevel(level) ? 2 * (level + 1) : 0;
    // Stored and shared ratings depend on each of these truncations.
    return levelTerm * score / 100 * FactorOf(kGradeFactors, grade) / 100 * FactorOf(kClearFactors, clear) / 1'000'000;
}

void UpdateBestKelvance() {
    // Starts as zero entries and stays sorted from high to low at a fixed size, so the back is the
    // rating to beat and an unrated chart never gets in.
    std::vector<RatedChart> best(gamedata::Param::BestRating.count);
    for (int musicId = 0; musicId < gamedata::kMusicIdCount; ++musicId) {
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            const auto rating =
                static_cast<int>(gamedata::GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart)->rating);
            if (rating <= best.back().rating || !FindMusic(musicId))
                continue;
            best.pop_back();
            // An equal rating goes after those already there, so of equal charts the first one met
            // ranks higher. Music 123 with chart 4 gets the key 1234.
            best.insert(std::ranges::upper_bound(best, rating, std::greater(), &RatedChart::rating),
                        {musicId * kChartKeysPerMusic + chart, rating});
        }
    }

    PlayerInfo& player = gamedata::GetPlayerInfo();
    player.kelvanceTotal = 0;
    // Places without a rated chart are written too, as zeros, which clears what an earlier ranking
    // left there.
    for (int place = 0; const RatedChart& entry : best) {
        gamedata::SetPlayerParam(gamedata::Param::BestRatingChart[place], entry.key);
        gamedata::SetPlayerParam(gamedata::Param::BestRating[place++], entry.rating);
        player.kelvanceTotal += entry.rating;
    }
    player.kelvanceLowest = best.back().rating;
    player.kelvanceLevel = GetKelvanceLevel(player.kelvanceTotal);
    player.kelvanceClass = player.kelvanceLevel / kLevelsPerClass;
}

bool IsChartInBestKelvance(int musicId, int chart) {
    const ChartRecord* record = gamedata::GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart);
    // While the list is not full its lowest rating is 0, so unrated charts need their own test. A
    // chart that ties with the last place counts even if the list does not hold it.
    return record && record->rating != 0 && record->rating >= gamedata::GetPlayerInfo().kelvanceLowest;
}

std::uint32_t GetKelvanceLevel(std::uint32_t total) {
    // The first threshold is 0, so the result cannot fall below level 0. A total of 9,999 gives
    // level 3 and class 0, 10,000 gives level 4 and class 1.
    return static_cast<std::uint32_t>(std::ranges::upper_bound(kLevelThresholds, total) - kLevelThresholds) - 1;
}
