/*
 * Builds, sends and reads the chart choice that members of a matching exchange, and turns a
 * received one into a chart to play here. MakeChartChoice packs the difficulty and the sender's
 * open charts into one byte; ReadChartChoice checks the bytes before a choice comes of them.
 * ApplyChartChoiceUnlocks then raises the local unlock states, so it changes player data as well
 * as returning a chart.
 */
#include "scene/music_select/chart_choice.h"

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "platform/wire.h"

namespace MusicSelect {
namespace {

// The packed size of the fields: two 16-bit numbers and one byte, 2 + 2 + 1.
constexpr std::size_t kChoiceBytes = 5;

/// A chart that the chooser may play: unlocked, or without lock flags.
bool IsChartOpen(const MusicInfoEntry* music, int chart) {
    return IsChartEntryUnlocked(music, chart) || IsChartEntryFree(music, chart);
}

}  // namespace

ChartChoice MakeChartChoice(std::uint16_t slot, int musicId, int difficulty) {
    ChartChoice choice{slot, static_cast<std::uint16_t>(musicId),
                       static_cast<std::uint8_t>(difficulty & ChartChoice::kDifficultyMask)};
    if (const MusicInfoEntry* music = FindMusic(musicId)) {
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            // Difficulty 2 with charts 0 and 2 open gives 2 + 8 + 32 = 42. An unknown music leaves
            // these bits at zero.
            if (IsChartOpen(music, chart))
                choice.chart |= static_cast<std::uint8_t>(1 << (ChartChoice::kDifficultyBits + chart));
        }
    }
    return choice;
}

std::optional<ChartChoice> ReadChartChoice(std::string_view payload) {
    if (payload.size() < kChoiceBytes)
        return std::nullopt;
    const auto choice = platform::FromWire<ChartChoice>(payload);
    // A peer's bytes select chart records: an id outside the tables or a difficulty of 5 to 7 is not taken.
    if (!gamedata::IsTableMusicId(choice.musicId) || !FindMusic(choice.musicId) ||
        !gamedata::IsChartSlot(choice.GetDifficulty()))
        return std::nullopt;
    return choice;
}

std::string WriteChartChoice(const ChartChoice& choice) {
    return platform::ToWire(choice);
}

std::optional<int> ApplyChartChoiceUnlocks(const ChartChoice& choice) {
    // The states are raised before the tests below, which must see the chooser's unlocks.
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        if (choice.IsPlayable(chart))
            RaiseChartUnlockState(choice.musicId, chart, gamedata::UnlockState::Opened);
    }
    const MusicInfoEntry* music = FindMusic(choice.musicId);
    if (!HasUnlockedChart(music))
        return std::nullopt;
    if (IsChartEntryUnlocked(music, choice.GetDifficulty()))
        return choice.GetDifficulty();
    int highest = choice.GetDifficulty();
    // Charts are tried in rising order, so the last match is the highest: with 0 and 1 unlocked
    // and 3 chosen, the result is 1.
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        if (IsChartEntryUnlocked(music, chart))
            highest = chart;
    }
    return highest;
}

}  // namespace MusicSelect
