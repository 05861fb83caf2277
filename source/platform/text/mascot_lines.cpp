/*
 * Holds the mascot's lines in constant arrays and hands them out by situation, either as the whole
 * list or as one line picked by the random engine. The views refer to constants, so they stay
 * valid for the whole run.
 */
#include "platform/text/mascot_lines.h"

#include <array>
#include <cstddef>

#include "platform/math/random.h"

namespace {

using Lines = std::span<const std::string_view>;

constexpr std::string_view kGreetings[] = {
    "There you are![br:8]I kept your seat warm.",
    "Hello, hello![br:8]My whiskers said you'd come.",
    "Good to see you![br:8]Shall we go exploring?",
};
// An array even for a single line, as the table below holds spans.
constexpr std::string_view kFirstVisit[] = {"A new face![br:8]Stick with me, I know the way."};
constexpr std::string_view kChoosingMap[] = {
    "Where to today?",
    "I packed snacks.[br:8]Well, I packed the wrappers.",
    "Something is sparkling[br:8]just past that hill.",
    "Every song is a few more steps.",
    "Take your time.[br:8]The road isn't going anywhere.",
    "I drew this map myself![br:8]It's mostly right.",
    "Left paw or right paw?[br:8]You choose.",
};
constexpr std::string_view kAdventureStart[] = {"Boots on, ears up.[br:8]Off we go!"};
constexpr std::string_view kBackToRoom[] = {"Back to your room.[br:8]Wipe your feet!"};
constexpr std::string_view kCheers[] = {
    "That's the rhythm!",       "Nearly there.[br:8]I can smell the treasure!", "One more song, one more step.",
    "You make it look easy!",   "A stumble is just[br:8]a fancy dance move.",   "My tail won't stop[br:8]keeping time!",
    "Look how far we've come!",
};
constexpr std::string_view kFarewells[] = {
    "What a trip![br:8]Same time tomorrow?",
    "I'll mark our place on the map.",
    "Rest those fingers.[br:8]You've earned it.",
    "I'll be humming that one all night.",
    "Don't forget your card!",
    "See you at the next signpost!",
};

/// By MascotSituation.
constexpr std::array<Lines, 9> kLines = {
    Lines(), kGreetings, kFirstVisit, kChoosingMap, kGreetings, kAdventureStart, kBackToRoom, kCheers, kFarewells,
};

}  // namespace

Lines GetMascotLines(platform::MascotSituation situation) {
    // The situation's number is the index, so the table must keep the enum's order; a number from
    // 9 up throws std::out_of_range.
    return kLines.at(static_cast<std::size_t>(situation));
}

std::string_view PickMascotLine(platform::MascotSituation situation) {
    const Lines lines = GetMascotLines(situation);
    // Situation 0 has an empty list and yields an empty line without a draw.
    return lines.empty() ? "" : GetRandomEngine().Pick(lines);
}
