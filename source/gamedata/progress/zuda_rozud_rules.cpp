/*
 * Works out how many points a play takes from an entry, and which courses are listed, open,
 * boosted or complete. Points come from the entry table by difficulty, while the wear so far is
 * read from the player's items and the bonus step from the player's parameters. The calculation
 * only returns a number and stores nothing. The one function here that writes is the marking of
 * completed courses.
 */
#include "gamedata/progress/zuda_rozud_rules.h"

#include <algorithm>

#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/switches/event_params.h"

namespace {

constexpr int kFlaggedCourseCount = 9;

/// By result kind; any other kind counts in full.
constexpr float kKindFactors[] = {1.0f, 0.2f, 0.25f, 0.35f, 0.5f};
constexpr float kStepBonuses[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
constexpr float kPassFactor = 1.5f;

// Starts from 1.0, or 1.5 with the blaster pass, and adds the step bonus rather than multiplying
// by it. With the pass, a stored step of 4 and a bonusStep of 3 make 7, held to 5, so the result
// is 1.5 + 0.5 = 2.0. The sum is made in 64 bits so that two large steps cannot overflow.
float Multiplier(int course, bool boosted, int bonusStep) {
    float multiplier = gamedata::GetPlayerInfo().blasterPassEnable ? kPassFactor : 1.0f;
    if (boosted && IsZudaRozudBonusCourse(course)) {
        const std::int64_t step =
            std::int64_t{gamedata::GetPlayerParam(gamedata::Param::ZudaRozudBonusStep)} + bonusStep;
        multiplier += kStepBonuses[std::clamp<std::int64_t>(step, 0, std::ssize(kStepBonuses) - 1)];
    }
    return multiplier;
}

}  // namespace

// The event parameter numbers courses from 1, so course 0 is looked up as 1.
bool IsZudaRozudCourseListed(int course) {
    return course >= 0 && course < gamedata::kZudaRozudCourseCount &&
           EventParamContains(EventSwitchId::HEXA_ENABLE, course + 1);
}

// Walks down from the highest course and ends at kNoZudaRozudCourse when none is both listed and
// open. The bound is tested first, so -1 is not looked up as a course.
int GetLastOpenZudaRozudCourse() {
    int course = gamedata::kZudaRozudCourseCount - 1;
    while (course > gamedata::kNoZudaRozudCourse && !(IsZudaRozudCourseListed(course) && IsZudaRozudCourseOpen(course)))
        --course;
    return course;
}

bool IsZudaRozudBonusCourse(int course) {
    const std::vector<int> values = GetEventParamList(EventSwitchId::HEXA_OVERDRIVE_ENABLE);
    // The first value is the last course with the bonus: a 3 covers courses 0 to 3. An empty list
    // means no bonus course.
    return !values.empty() && course <= values.front();
}

int GetZudaRozudEntryTotal(int entry) {
    return GetZudaRozudEntryPoints(entry, gamedata::kChartMaximum);
}

int GetZudaRozudEntryPoints(int entry, int difficulty) {
    const ZudaRozudEntry* row = GetZudaRozudEntry(entry);
    return row ? row->GetHitPoints(difficulty).value_or(0) : 0;
}

// Scales step by step, dropping the fraction each time, so the order of steps affects the result.
// With a total of 1000 and a limit of 500, a boosted play of kind 4 goes 500, then 250, then 500
// at a multiplier of 2.0. A result of 0 takes a flat 100 boosted or 50 otherwise, whatever the
// rate, kind and multiplier.
int CalcZudaRozudPoints(int entry, int difficulty, int resultKind, int result, bool boosted, float rate,
                        int bonusStep) {
    const int total = GetZudaRozudEntryTotal(entry);
    // Also keeps the division below from a zero total, and proves that the entry's row exists,
    // which the lookup of its course relies on.
    if (total <= 0)
        return 0;
    const int limit = GetZudaRozudEntryPoints(entry, difficulty);
    const auto scaled = [](int value, float factor) { return static_cast<int>(static_cast<float>(value) * factor); };

    int value = scaled(total, static_cast<float>(limit) / static_cast<float>(total));
    if (result == 0) {
        value = scaled(value, boosted ? 0.2f : 0.1f);
    } else {
        // Without a boost at most a tenth counts, reached at a rate of 1: 500 becomes 50.
        if (!boosted)
            value = scaled(value, std::clamp(rate, 0.0f, 1.0f) * 0.1f);
        value =
            scaled(value, resultKind >= 0 && resultKind < std::ssize(kKindFactors) ? kKindFactors[resultKind] : 1.0f);
        value = scaled(value, Multiplier(GetZudaRozudEntry(entry)->course, boosted, bonusStep));
    }
    // Wear is kept per entry, not per difficulty. At a limit of 500 with 480 already worn, a play
    // can take 20 at most; with 500 or more worn it takes 0.
    const std::int64_t remaining =
        std::int64_t{limit} - gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::ZudaRozudDamage, entry);
    return value <= remaining ? value : static_cast<int>(std::clamp<std::int64_t>(remaining, 0, total));
}

bool IsHexaEpisodeFullyUnlocked(int course) {
    // Course 0 is checked up to kChartMaximum, the others up to kChartExhaust.
    return course >= 0 && course < gamedata::kZudaRozudCourseCount &&
           IsZudaRozudCourseComplete(course, course == 0 ? gamedata::kChartMaximum : gamedata::kChartExhaust);
}

void MarkCompletedZudaRozudCourses() {
    for (int course = 0; course < kFlaggedCourseCount; ++course) {
        // The stored flag is tested first, so a course already marked is neither checked nor
        // written again.
        if (gamedata::GetPlayerParam(gamedata::Param::ZudaRozudCourseDone[course]) == 0 &&
            IsHexaEpisodeFullyUnlocked(course))
            gamedata::SetPlayerParam(gamedata::Param::ZudaRozudCourseDone[course], 1);
    }
}
