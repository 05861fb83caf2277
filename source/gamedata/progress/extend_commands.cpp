/*
 * Carries out the text commands of extend entries: each text is matched against a table of
 * keywords, and what follows the keyword goes to a small parser that writes to shared values,
 * event texts, the championship course list or the music data. Two tables serve two entry types,
 * and a keyword is known only in its own table. ReapplyExtendCommands clears values, texts,
 * courses and limited groups before it replays the stored entries, so nothing of earlier ones
 * lingers there except the matching version.
 */
#include "gamedata/progress/extend_commands.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "gamedata/course/course_result.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/rules/course_mask.h"
#include "gamedata/service/extend_game_data.h"
#include "platform/text/characters.h"

namespace {

constexpr int kExtendTypeSettings = 6;
constexpr int kExtendTypeBonuses = 12;
constexpr std::size_t kMaxEventTextBytes = 510;

gamedata::ExtendValues g_values;
std::array<std::string, gamedata::kEventTextSlotCount> g_eventTexts;

/// Takes a decimal number, after any white space, from the front of the text.
std::optional<int> TakeNumber(std::string_view& text) {
    // strtol needs a terminated string, and a view into a longer text has no terminator of its
    // own, so a copy is parsed.
    const std::string terminated(text);
    char* end = nullptr;
    const long number = std::strtol(terminated.c_str(), &end, 10);
    if (end == terminated.c_str())
        return std::nullopt;
    // Only what strtol consumed is dropped: "12,7" gives 12 and leaves ",7". Without a number the
    // text stays as it was.
    text.remove_prefix(end - terminated.c_str());
    return static_cast<int>(number);
}

// Drops one whole character, whatever it is; only ReadNumbers insists on a comma.
void SkipSeparator(std::string_view& text) {
    text.remove_prefix(platform::CharacterSize(text));
}

/// Nothing unless the text begins with that many numbers, parted by commas.
template <std::size_t Count>
std::optional<std::array<int, Count>> ReadNumbers(std::string_view text) {
    std::array<int, Count> numbers{};
    for (int& number : numbers) {
        const std::optional<int> taken = TakeNumber(text);
        // Only the last number may stand without a comma after it. For two numbers, "30,57" and
        // "30,57,9" both give 30 and 57, while "30" gives nothing, so a caller never gets a
        // half-filled array.
        if (!taken || (&number != &numbers.back() && !text.starts_with(',')))
            return std::nullopt;
        number = *taken;
        SkipSeparator(text);
    }
    return numbers;
}

/// "season,course[,course...]": each course is read after its comma, up to the first that is not a number.
void SetChampionshipCourses(std::string_view text) {
    const std::optional<int> season = TakeNumber(text);
    std::vector<int> courseIds;
    while (season && text.starts_with(',')) {
        text.remove_prefix(1);
        const std::optional<int> courseId = TakeNumber(text);
        if (!courseId)
            break;
        courseIds.push_back(*courseId);
    }
    // A season without courses is still applied, with an empty list; "3,11,x,12" applies season 3
    // with course 11 alone.
    if (season)
        ApplyChampionshipCourses(*season, courseIds);
}

void SetMatchingVersion(std::string_view text) {
    if (const std::optional<int> version = TakeNumber(text))
        g_values.matchingVersion = static_cast<std::uint8_t>(*version);
}

void SetRotationEffects(std::string_view text) {
    // Each number takes effect as it is read, so those before an unreadable one still count.
    for (; const std::optional<int> effect = TakeNumber(text); SkipSeparator(text))
        gamedata::GameData<CMusicInfoGameData>().ApplyLimitedGroup(*effect);
}

// Both numbers must be there, though only the second is kept: "5,20" stores 20.
void SetCreatorBonus(std::string_view text) {
    if (const auto numbers = ReadNumbers<2>(text))
        g_values.creatorValue = (*numbers)[1];
}

void SetStaffBonus(std::string_view text) {
    if (const auto numbers = ReadNumbers<2>(text)) {
        // The first number goes to B and the second to A, so "30,57" equals the defaults.
        g_values.staffValueB = (*numbers)[0];
        g_values.staffValueA = (*numbers)[1];
    }
}

void SetChampionshipBonus(std::string_view text) {
    // Of "1,50,2,20" the second and fourth numbers are kept, 50 and 20; with fewer than four
    // neither value changes.
    if (const auto numbers = ReadNumbers<4>(text)) {
        g_values.championValue = (*numbers)[1];
        g_values.finalistValue = (*numbers)[3];
    }
}

void SetBlasterEnergyRate(std::string_view text) {
    if (const auto numbers = ReadNumbers<2>(text))
        g_values.blasterEnergyRate = (*numbers)[0];
}

void SetBlasterText(std::string_view text) {
    // For "2,a,b" slot 2 gets "a,b": one separator is dropped and the rest is taken as it stands.
    // A negative slot turns into a huge unsigned one, which SetEventTextSlot refuses.
    if (const std::optional<int> slot = TakeNumber(text)) {
        SkipSeparator(text);
        SetEventTextSlot(*slot, text);
    }
}

struct Command {
    // Includes the colon, so that "ztc:" does not match a text that begins with "ztcbonus:".
    std::string_view keyword;
    void (*apply)(std::string_view arguments);
};

constexpr Command kSetA[] = {
    {"ztc:", SetChampionshipCourses},
    {"coursemask:", [](std::string_view text) { ParseCourseMaskLine(text); }},
    {"matchingver:", SetMatchingVersion},
    {"rot2effect:", SetRotationEffects},
};

// The service spells the first keyword so.
constexpr Command kSetB[] = {
    {"createrbonus:", SetCreatorBonus},       {"staffbonus:", SetStaffBonus},  {"ztcbonus:", SetChampionshipBonus},
    {"blasterenergy:", SetBlasterEnergyRate}, {"blasterstr:", SetBlasterText},
};

void Apply(const ExtendEntry& entry, std::span<const Command> commands) {
    for (std::string_view text : std::initializer_list<std::string_view>{
             entry.param_str_1, entry.param_str_2, entry.param_str_3, entry.param_str_4, entry.param_str_5}) {
        // A text with markup is meant to be shown, unless a colon marks it as a command.
        if (text.starts_with(':'))
            text.remove_prefix(1);
        else if (platform::FindSjis(text, "[") != std::string_view::npos)
            continue;
        // A text holds at most one command, and one that matches no keyword is passed over.
        // ":ztc:3,11" has lost its first colon by now and runs as "ztc:3,11".
        const auto command =
            std::ranges::find_if(commands, [text](const Command& known) { return text.starts_with(known.keyword); });
        if (command != commands.end())
            command->apply(text.substr(command->keyword.size()));
    }
}

}  // namespace

namespace gamedata {

const ExtendValues& GetExtendValues() {
    return g_values;
}

}  // namespace gamedata

void ApplyExtendCommandsSetA(const ExtendEntry& entry) {
    Apply(entry, kSetA);
}

void ApplyExtendCommandsSetB(const ExtendEntry& entry) {
    Apply(entry, kSetB);
}

namespace gamedata {

void ReapplyExtendCommands() {
    // Everything but the matching version returns to its default. The resets must come before the
    // replay below, or they would wipe what the entries have just set.
    g_values = {.matchingVersion = g_values.matchingVersion};
    g_eventTexts = {};
    GetChampionshipCourseList() = {};
    GameData<CMusicInfoGameData>().ResetLimitedGroups();

    const auto& extend = GameData<CExtendGameData>();
    std::ranges::for_each(extend.GetEntries(kExtendTypeBonuses), ApplyExtendCommandsSetB);
    std::ranges::for_each(extend.GetEntries(kExtendTypeSettings), ApplyExtendCommandsSetA);
}

}  // namespace gamedata

int GetMaxChampionshipCourseId() {
    return std::max(0, std::ranges::max(gamedata::GetChampionshipCourseList().courseIds));
}

bool SetEventTextSlot(std::uint32_t slot, std::string_view text) {
    if (slot >= gamedata::kEventTextSlotCount)
        return false;
    g_eventTexts[slot] = platform::CutToBytes(text, kMaxEventTextBytes);
    return true;
}

namespace gamedata {

// The view points into the slot's own string, so it must not be kept across a later
// SetEventTextSlot or ReapplyExtendCommands.
std::string_view GetEventTextSlot(std::uint32_t slot) {
    return slot < kEventTextSlotCount ? g_eventTexts[slot] : std::string_view();
}

}  // namespace gamedata
