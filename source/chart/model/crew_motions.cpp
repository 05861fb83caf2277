/*
 * Translates a chart's motion number into the settings that a crew view applies. GetCrewAction
 * answers visibility, reactions and the priority change directly; other numbers go through a
 * constant table, whose matching row ActionOf unpacks into a CrewAction. No state is kept between
 * calls, and a number that neither path knows gives an empty result.
 */
#include "chart/model/crew_motions.h"

#include <algorithm>
#include <string_view>

namespace Game {
namespace {

constexpr int32_t kHide = 0;
constexpr int32_t kShow = 1;
/// The reactions follow in the order of CrewReaction.
constexpr int32_t kFirstReaction = 2;
// Tied to CrewReaction: numbers 2 to 8 cover its seven values, In to VeryGood. A value added to
// the enum needs this range to change too, and 9 is already taken by the table.
constexpr int32_t kLastReaction = 8;
// Lies among the table's numbers but is handled before the lookup, so a row with 43 would never be
// reached.
constexpr int32_t kChangePriority = 43;

/// What comes before a sequence. A character who stands on the left is mirrored.
enum class Setup { None, StopBlinking, StandRight, StandLeft };

/// A motion played once, or followed by one that loops. The names are the contract with the crew models.
struct Sequence {
    // The lookup key. It must be unique, since the search stops at the first match.
    int32_t motion;
    Setup setup;
    std::string_view first;
    // Empty when nothing follows; the first motion then plays once and the action does not loop.
    std::string_view thenLoop{};
    std::optional<CrewPlacement> placement{};
};

using enum Setup;

// Searched from front to back, so the order of the rows carries no meaning. The numbers run from 9
// to 68 without 43. Rows may repeat the same content under different numbers, as 12, 26 and 28 do.
constexpr Sequence kSequences[] = {
    {9, None, "In"},
    {10, None, "Ken", "Idle2"},
    {11, None, "Last", "Idle3"},
    {12, StopBlinking, "In", "Idle"},
    {13, StopBlinking, "Gun1", "Idle2"},
    {14, StopBlinking, "Fly", "Idle3"},
    {15, StopBlinking, "Gun2", "Idle3"},
    {16, StopBlinking, "Final"},
    {17, StopBlinking, "In", "Idle", CrewPlacement{1.0f, 540, 960}},
    {18, StopBlinking, "Change5", "Idle5"},
    {19, StopBlinking, "Change4", "Idle4"},
    {20, StopBlinking, "Change3", "Idle3"},
    {21, StopBlinking, "Change2", "Idle2"},
    {22, StopBlinking, "Change1", "Idle1"},
    {23, StopBlinking, "Out1"},
    {24, StopBlinking, "Meet_in", "Meet_idle", CrewPlacement{0.725f, 604, 902}},
    {25, StopBlinking, "Meet_out"},
    {26, StopBlinking, "In", "Idle"},
    {27, StopBlinking, "Out"},
    {28, StopBlinking, "In", "Idle"},
    {29, StopBlinking, "Drink", "Idle2"},
    {30, StopBlinking, "Fly", "Idle3"},
    {31, StopBlinking, "Out"},
    {32, None, "In", "Idle1"},
    {33, None, "EG1_in", "EG1"},
    {34, None, "EG1_out", "Idle2"},
    {35, None, "EG2_in", "EG2"},
    {36, None, "EG2_out", "Idle3"},
    {37, None, "EG3_in", "EG3"},
    {38, None, "EG4_in"},
    {39, None, "EG4_out"},
    {40, None, "In1", "Idle"},
    {41, None, "In2", "Idle2"},
    {42, None, "Last"},
    {44, None, "In1"},
    {45, None, "In2"},
    {46, None, "Last1"},
    {47, None, "Last2"},
    {48, None, "In1", "Idle1"},
    {49, None, "Change1"},
    {50, None, "Change4", "Idle5"},
    {51, None, "Change5", "Idle6"},
    {52, None, "Change6", "Idle7"},
    {53, None, "Last1"},
    {54, StandRight, "In1a", "Idle1a"},
    {55, StandRight, "Change1a", "Idle2"},
    {56, StandRight, "Change2a", "Idle3a"},
    {57, StandRight, "Change3a"},
    {58, StandRight, "Change5a", "Idle6a"},
    {59, StandRight, "Change6a", "Idle7a"},
    {60, StandRight, "Last1a"},
    {61, StandLeft, "In1b", "Idle1b"},
    {62, StandLeft, "Change1b"},
    {63, StandLeft, "Change2b", "Idle3b"},
    {64, StandLeft, "Change3b", "Idle4"},
    {65, StandLeft, "Change4"},
    {66, StandLeft, "Change5b", "Idle6b"},
    {67, StandLeft, "Change6b", "Idle7b"},
    {68, StandLeft, "Last1b"},
};

// Row 61 becomes a scaleX of -1 and the motions "In1b" and "Idle1b", with loop set. Row 9 becomes
// the single motion "In" without a loop.
CrewAction ActionOf(const Sequence& sequence) {
    CrewAction action{.stopBlinking = sequence.setup == StopBlinking,
                      .motions = {std::string(sequence.first)},
                      .loop = !sequence.thenLoop.empty(),
                      .placement = sequence.placement};
    // The other setups leave scaleX empty, which differs from 1: standing right sets the
    // unmirrored scale explicitly.
    if (sequence.setup == StandRight || sequence.setup == StandLeft)
        action.scaleX = sequence.setup == StandLeft ? -1.0f : 1.0f;
    // The looping motion must come last, because loop applies to the last entry of the list.
    if (action.loop)
        action.motions.emplace_back(sequence.thenLoop);
    return action;
}

}  // namespace

std::optional<CrewAction> GetCrewAction(int32_t motion, int32_t priority) {
    // Hiding is a set value of false, not an empty field, so the view can tell it from an action
    // that leaves visibility alone.
    if (motion == kHide || motion == kShow)
        return CrewAction{.visible = motion == kShow};
    // Number 5, for example, becomes value 3, which is Out.
    if (motion >= kFirstReaction && motion <= kLastReaction)
        return CrewAction{.reaction = static_cast<CrewReaction>(motion - kFirstReaction)};
    if (motion == kChangePriority)
        return CrewAction{.drawPriority = priority};

    const auto* sequence = std::ranges::find(kSequences, motion, &Sequence::motion);
    // Numbers outside the table, such as -1 or 69, end up here as an empty result.
    return sequence == std::end(kSequences) ? std::nullopt : std::optional(ActionOf(*sequence));
}

}  // namespace Game
