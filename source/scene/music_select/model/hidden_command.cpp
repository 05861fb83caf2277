/*
 * Recognises a fixed sequence of inputs and records the chart that it unlocks.
 * HiddenCommandMatcherList makes a matcher only for a command whose chart is offered but locked or
 * in need of a card. Update feeds each matcher, and Feed compares the collected inputs with the
 * current step, then moves on, starts over or waits. A finished command goes both to the list's
 * own record and to a store shared by the whole program, which lasts until
 * ClearUnlockedHiddenCharts.
 */
#include "scene/music_select/model/hidden_command.h"

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"

namespace MusicSelect {

namespace {

using Step = HiddenCommandStep;

Step Cursor(std::int32_t direction) {
    Step step;
    step.cursorDirection = direction;
    return step;
}

Step Difficulty(std::int32_t direction) {
    Step step;
    step.difficultyDirection = direction;
    return step;
}

Step Switches(std::uint32_t mask) {
    Step step;
    step.switchMask = mask;
    return step;
}

Step OnChart(std::uint32_t music, std::uint32_t chart) {
    Step step;
    step.musics = {music};
    step.charts = {chart};
    return step;
}

// Feed compares the whole mask, so a step for one button fails when a second is pressed with it.
constexpr std::uint32_t kBtA = 1u << 4;
constexpr std::uint32_t kBtB = 1u << 5;
constexpr std::uint32_t kBtC = 1u << 6;
constexpr std::uint32_t kBtD = 1u << 7;

/// Resting on "Inkwell Sunrise" at EXHAUST: down, down, up, up, the difficulty left and right, the four buttons
/// outside in, then down and up once more, and back on it. It opens the ORVELLE chart of "Pixel Station", which
/// the unlock catalogue does not name, so that nothing else opens it.
HiddenCommandDefinition InitHiddenCommandTable() {
    HiddenCommandDefinition command;
    command.musicId = 1859;
    command.chart = 3;
    command.steps = {OnChart(87, 2), Cursor(1),     Cursor(1),      Cursor(-1),     Cursor(-1),
                     Difficulty(-1), Difficulty(1), Switches(kBtA), Switches(kBtD), Switches(kBtB),
                     Switches(kBtC), Cursor(1),     Cursor(-1),     OnChart(87, 2)};
    return command;
}

std::vector<HiddenCommandDefinition>& UnlockedHiddenCharts() {
    static std::vector<HiddenCommandDefinition> unlocks;
    return unlocks;
}

bool IsChartOffered(const MusicInfoEntry* music, int musicId, int chart) {
    if (GetChartLimitedType(*music, chart) != gamedata::LimitedType::Unavailable)
        return true;
    return gamedata::IsTableMusicId(musicId) && IsChartEntryFree(music, chart);
}

}  // namespace

const HiddenCommandDefinition& GetHiddenCommand() {
    static const HiddenCommandDefinition command = InitHiddenCommandTable();
    return command;
}

bool HiddenCommandMatcher::Feed() {
    // Completion is reported by one call only; later inputs are thrown away.
    if (m_finished) {
        m_inputs = {};
        return false;
    }
    const HiddenCommandStep& step = m_command.steps[m_stepIndex];
    // A step that only waits for input is not failed by a call without any, so pauses between
    // presses are allowed. A step with a music or chart is judged at once.
    if (step.musics.empty() && step.charts.empty() && m_inputs.cursorDirection == 0 &&
        m_inputs.difficultyDirection == 0 && m_inputs.switchMask == 0)
        return false;

    // Stays empty while the step sets no condition, and then the index does not move. A false from
    // the music or chart survives the later tests.
    std::optional<bool> result;
    if (!step.musics.empty())
        result = step.musics.contains(m_inputs.musicId);
    if (!step.charts.empty() && result != false)
        result = step.charts.contains(m_inputs.chart);
    if (step.cursorDirection)
        result = result.value_or(true) && m_inputs.cursorDirection == *step.cursorDirection;
    if (step.difficultyDirection)
        result = result.value_or(true) && m_inputs.difficultyDirection == *step.difficultyDirection;
    if (step.switchMask)
        result = result.value_or(true) && m_inputs.switchMask == *step.switchMask;

    // A wrong input is used up by the reset: it is not tried against step 0, which waits for the
    // next call.
    if (result == false)
        m_stepIndex = 0;
    else if (result == true)
        ++m_stepIndex;
    m_inputs = {};
    // With 14 steps the last match raises the index to 14, and the check at the top keeps steps
    // from being read there.
    m_finished = m_stepIndex == m_command.steps.size();
    return m_finished;
}

HiddenCommandMatcherList::HiddenCommandMatcherList() : HiddenCommandMatcherList({GetHiddenCommand()}) {}

HiddenCommandMatcherList::HiddenCommandMatcherList(const std::vector<HiddenCommandDefinition>& commands) {
    for (const HiddenCommandDefinition& command : commands)
        AddIfLocked(command);
}

void HiddenCommandMatcherList::AddIfLocked(const HiddenCommandDefinition& command) {
    const auto musicId = static_cast<int>(command.musicId);
    const auto chart = static_cast<int>(command.chart);
    const MusicInfoEntry* music = FindMusic(musicId);
    // Feed reads the first step straight away, so a command without steps must not get a matcher.
    // The null test has to precede IsChartOffered, which dereferences the music.
    if (!gamedata::IsChartSlot(chart) || !music || command.steps.empty() || !IsChartOffered(music, musicId, chart))
        return;
    const std::uint32_t flags = GetChartEntryLockFlags(music, chart);
    if ((flags & (LockFlag::kLocked | LockFlag::kNeedsCard)) != 0)
        m_matchers.emplace_back(command);
}

void HiddenCommandMatcherList::Update() {
    if (!m_enabled)
        return;
    for (HiddenCommandMatcher& matcher : m_matchers) {
        if (matcher.Feed()) {
            m_unlockedNow.push_back(matcher.GetCommand());
            UnlockedHiddenCharts().push_back(matcher.GetCommand());
        }
    }
}

// Finished matchers are passed over, so that they stay finished and do not report the same chart
// again.
void HiddenCommandMatcherList::ResetUnfinished() {
    for (HiddenCommandMatcher& matcher : m_matchers) {
        if (!matcher.IsFinished())
            matcher.Reset();
    }
}

std::vector<HiddenCommandDefinition> GetUnlockedHiddenCharts() {
    return UnlockedHiddenCharts();
}

void ClearUnlockedHiddenCharts() {
    UnlockedHiddenCharts().clear();
}

}  // namespace MusicSelect
