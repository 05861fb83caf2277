#pragma once

#include <array>
#include <vector>

#include "tools/content/charts/chart.h"
#include "tools/content/charts/demands.h"
#include "tools/content/score/score.h"

namespace content {

/// Knows what each hand is doing when, so that nothing is asked for that two hands cannot play.
/// A hand keeps to its own knob and its own three buttons, and does one thing at a time.
class Hands {
public:
    Hands(const Score& score, const Demands& demands) : m_score(score), m_demands(demands) {}

    void Add(const Laser& laser);
    void Add(const Button& button);

    bool CanPlay(const Button& button) const;
    /// Whether neither hand has a knob or a hold to think of at that tick.
    bool AreBothFree(int tick) const;
    /// The seconds since the hand last began something before that tick.
    double RestedFor(Hand hand, int tick) const;

private:
    enum class Kind { Chip, Hold, Knob };

    struct Task {
        Kind kind;
        double start, end;
        Lane lane;
    };

    Task TaskOf(const Button& button) const;
    /// Whether a task of the same hand, or of the other, leaves room for a new one.
    bool LeavesRoom(const Task& task, const Task& added) const;

    const Score& m_score;
    Demands m_demands;
    std::vector<Task> m_tasks;
};

}  // namespace content
