/*
 * Keeps one list of tasks, filled by Add, and answers each question by going through it. Ticks
 * become seconds on the way in, so the gaps hold at any tempo. CanPlay does not record the button
 * it is asked about; the caller adds it once it is chosen.
 */
#include "tools/content/charts/hands.h"

#include <algorithm>
#include <limits>

namespace content {

Hands::Task Hands::TaskOf(const Button& button) const {
    return {button.length > 0 ? Kind::Hold : Kind::Chip, m_score.Seconds(button.tick),
            m_score.Seconds(button.tick + button.length), button.lane};
}

void Hands::Add(const Laser& laser) {
    // The knob is filed under its hand's FX lane, which is enough for HandOf to find the hand. The
    // laser needs at least one corner.
    m_tasks.push_back({Kind::Knob, m_score.Seconds(laser.corners.front().tick),
                       m_score.Seconds(laser.corners.back().tick), OnSide(laser.hand, kFxL)});
}

void Hands::Add(const Button& button) {
    m_tasks.push_back(TaskOf(button));
}

bool Hands::LeavesRoom(const Task& task, const Task& added) const {
    // Negative when the two overlap: a task from 1.0 to 2.0 and a chip at 1.5 are -0.5 apart, so
    // they fail any test for a positive gap.
    const double apart = std::max(added.start - task.end, task.start - added.end);
    if (HandOf(task.lane) == HandOf(added.lane)) {
        if (task.kind == Kind::Knob)
            return apart >= m_demands.reachGap;
        if (task.kind == Kind::Hold)
            return apart >= std::min(m_demands.laneGap, m_demands.reachGap / 2);
        return apart >= (task.lane == added.lane ? m_demands.laneGap : m_demands.handGap);
    }
    switch (task.kind) {
        case Kind::Knob: return m_demands.TapsBesideLasers() || apart >= m_demands.reachGap / 2;
        case Kind::Hold: return m_demands.TapsBesideHolds() || apart > 0;
        // Chips of both hands on one tick form a chord and are allowed; otherwise they keep the
        // gap between notes.
        default: return task.start == added.start || std::abs(task.start - added.start) >= m_demands.noteGap;
    }
}

bool Hands::CanPlay(const Button& button) const {
    const Task added = TaskOf(button);
    return std::ranges::all_of(m_tasks, [&](const Task& task) { return LeavesRoom(task, added); });
}

bool Hands::AreBothFree(int tick) const {
    const double seconds = m_score.Seconds(tick);
    return std::ranges::none_of(m_tasks, [&](const Task& task) {
        return task.kind != Kind::Chip && seconds >= task.start && seconds <= task.end;
    });
}

double Hands::RestedFor(Hand hand, int tick) const {
    const double seconds = m_score.Seconds(tick);
    // Stays at the largest double if the hand has begun nothing before the tick, so a fresh hand
    // counts as fully rested.
    double rest = std::numeric_limits<double>::max();
    for (const Task& task : m_tasks) {
        if (HandOf(task.lane) == hand && task.start < seconds)
            rest = std::min(rest, seconds - task.start);
    }
    return rest;
}

}  // namespace content
