#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <vector>

// A hidden command: a sequence of actions on the music list that opens one chart for the rest of the credit.

namespace MusicSelect {

/// One step. The criteria that are present must all hold.
struct HiddenCommandStep {
    std::set<std::uint32_t> musics;  ///< Empty: any music.
    std::set<std::uint32_t> charts;  ///< Empty: any chart slot.
    std::optional<std::int32_t> cursorDirection;
    std::optional<std::int32_t> difficultyDirection;
    std::optional<std::uint32_t> switchMask;  ///< Exactly these switches first pressed in the frame.
};

struct HiddenCommandDefinition {
    std::uint32_t musicId = 0;
    std::uint32_t chart = 0;
    std::vector<HiddenCommandStep> steps;
};

/// The command that the game has built in.
const HiddenCommandDefinition& GetHiddenCommand();

/// What the music list tells a matcher; cleared after every evaluation.
struct HiddenCommandInputs {
    std::uint32_t musicId = 0;
    std::uint32_t chart = 0;
    std::int32_t cursorDirection = 0;
    std::int32_t difficultyDirection = 0;
    std::uint32_t switchMask = 0;
};

/// Follows one command.
class HiddenCommandMatcher {
public:
    explicit HiddenCommandMatcher(const HiddenCommandDefinition& command) : m_command(command) {}

    /// True in the evaluation that completes the command.
    bool Feed();
    void Reset() { m_stepIndex = 0; }

    HiddenCommandInputs& Inputs() { return m_inputs; }
    bool IsFinished() const { return m_finished; }
    std::size_t GetStepIndex() const { return m_stepIndex; }
    const HiddenCommandDefinition& GetCommand() const { return m_command; }

private:
    HiddenCommandDefinition m_command;
    std::size_t m_stepIndex = 0;
    bool m_finished = false;
    HiddenCommandInputs m_inputs;
};

/// The matchers of one visit of music select.
class HiddenCommandMatcherList {
public:
    /// With the built-in command's matcher while its chart is still locked.
    HiddenCommandMatcherList();
    /// With the given commands, for tests and for other commands.
    explicit HiddenCommandMatcherList(const std::vector<HiddenCommandDefinition>& commands);

    /// One evaluation of every matcher, while enabled.
    void Update();
    /// Every unfinished matcher back to its first step.
    void ResetUnfinished();

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    std::deque<HiddenCommandMatcher>& Matchers() { return m_matchers; }
    /// Commands finished during this visit; the music list empties it after handling them.
    std::vector<HiddenCommandDefinition>& UnlockedNow() { return m_unlockedNow; }

private:
    void AddIfLocked(const HiddenCommandDefinition& command);

    std::deque<HiddenCommandMatcher> m_matchers;
    std::vector<HiddenCommandDefinition> m_unlockedNow;
    bool m_enabled = false;
};

/// The commands finished during the credit, copied.
std::vector<HiddenCommandDefinition> GetUnlockedHiddenCharts();
void ClearUnlockedHiddenCharts();

}  // namespace MusicSelect
