/*
 * Plays a completion-stamp sheet as a queue of commands that the constructor builds in full: set
 * up the squares and the goal, bring the view in, stamp each new clear with the unlocks it earns,
 * hold, and leave. Every frame the runner calls the command at the front, which returns true when
 * it is finished and is then removed. Commands run long after the constructor has returned, so
 * they capture copies of what they need from the sheet and the result. They also capture `this`,
 * so the object must stay at its address while the queue lives.
 */
#include "scene/result/total/stamps/complete/comp_stamp_facilitator.h"

#include <algorithm>
#include <functional>

#include "gamedata/music/music_ids.h"
#include "io/input.h"
#include "scene/result/total/stamps/complete/comp_stamp_view.h"
#include "ui/windows/music_unlock_window.h"

namespace CompStamp {
namespace {

constexpr std::uint32_t kInMs = 1000;
constexpr std::uint32_t kClearMs = 500;
constexpr std::uint32_t kGoalMs = 1000;
constexpr std::uint32_t kHoldMs = 3500;
constexpr std::uint32_t kOutMs = 1000;
constexpr std::uint32_t kSkipFactor = 4;
constexpr int kMostShownCharts = 4;
constexpr int kLastMusicId = 3071;

int FirstChart(const std::vector<int>& charts) {
    return charts.empty() ? 0 : charts.front();
}

int CountBits(const std::vector<bool>& bits) {
    return static_cast<int>(std::ranges::count(bits, true));
}

/// The window lists the first four charts that the reward names.
gamedata::PerChart<bool> GetShownCharts(const Reward& reward) {
    // Charts out of range and repeated ones are passed over before the count, so they take none of
    // the four places. The fifth distinct chart ends the loop.
    gamedata::PerChart<bool> shown{};
    int listed = 0;
    for (const int chart : reward.grades) {
        if (chart < gamedata::kChartNovice || chart > gamedata::kChartMaximum || shown[static_cast<std::size_t>(chart)])
            continue;
        if (listed++ == kMostShownCharts)
            break;
        shown[static_cast<std::size_t>(chart)] = true;
    }
    return shown;
}

}  // namespace

// The window is only borrowed: the empty deleter leaves it to its owner, and it has to outlive
// this object. It may be null, in which case unlocks are passed without a window.
CompStampFacilitator::CompStampFacilitator(std::shared_ptr<ICompStampView> view, CMusicUnlockWindow* musicWindow,
                                           const SheetDef& sheet, const Result& result)
    : m_view(std::move(view)), m_musicWindow(musicWindow, [](CMusicUnlockWindow*) {}) {
    QueueShowTracks(sheet, result);
    m_commands.push_back([this](const CommandVal& value) {
        if (value.first)
            m_view->PlayPhase(Phase::In, false);
        return value.elapsedMs > kInMs;
    });
    QueueClears(sheet, result);
    m_commands.push_back([](const CommandVal& value) { return value.elapsedMs > kHoldMs; });
    m_commands.push_back([this](const CommandVal& value) {
        if (value.first)
            m_view->PlayPhase(Phase::Out, false);
        return value.elapsedMs > kOutMs;
    });
    m_runner.Start(this, &CompStampFacilitator::StateFuncRunCommands);
}

void CompStampFacilitator::QueueShowTracks(const SheetDef& sheet, const Result& result) {
    const int before = CountBits(result.clearedBefore);
    m_commands.push_back(
        [this, tracks = sheet.requirements, cleared = result.clearedBefore, before](const CommandVal&) {
            const auto& squares = m_view->GetSquares();
            // Squares beyond the sheet's tracks are hidden. A `cleared` list shorter than the
            // tracks leaves the remaining ones unstamped.
            for (std::size_t index = 0; index < squares.size(); ++index) {
                CompStampSquareView& square = *squares[index];
                if (index >= tracks.size()) {
                    square.Hide();
                    continue;
                }
                square.SetMusic(tracks[index].id, FirstChart(tracks[index].grades));
                if (index < cleared.size() && cleared[index] && square.HasLabel("loop"))
                    square.PlayLabel("loop");
            }
            m_view->SetProgress(before, true);
            return true;
        });
    // With rewards at 3 and 6 stamps, 4 earlier clears leave the goal ahead, while 6 leave none
    // and the goal square goes to its loop. A sheet without rewards has no goal ahead either.
    const bool goalAhead =
        std::ranges::any_of(sheet.rewards, [&](const Reward& reward) { return reward.needStamp > before; });
    m_commands.push_back(
        [this, goalAhead, goal = sheet.rewards.empty() ? Reward{} : sheet.rewards.back()](const CommandVal&) {
            const std::shared_ptr<CompStampSquareView> square = m_view->GetGoal();
            if (!square)
                return true;
            if (goalAhead) {
                square->SetMusic(goal.id, FirstChart(goal.grades));
                square->SetState(CompStampSquareView::State::Off);
            } else if (square->HasLabel("loop")) {
                square->PlayLabel("loop");
            }
            return true;
        });
}

void CompStampFacilitator::QueueClears(const SheetDef& sheet, const Result& result) {
    const int before = CountBits(result.clearedBefore);
    // Skips the rewards that earlier clears had already earned. This relies on the sheet listing
    // its rewards by rising `needStamp`.
    std::size_t nextReward = 0;
    while (nextReward < sheet.rewards.size() && sheet.rewards[nextReward].needStamp <= before)
        ++nextReward;
    int count = before;
    for (const std::uint32_t track : result.newClears) {
        // The running count is copied into each command, so every stamp shows the progress of its
        // own moment and not the final one.
        ++count;
        m_commands.push_back([this, track, count](const CommandVal& value) {
            if (value.first) {
                if (const std::shared_ptr<CompStampSquareView> square = m_view->GetSquare(static_cast<int>(track)))
                    square->SetState(CompStampSquareView::State::On);
                m_view->SetProgress(count, false);
            }
            return value.elapsedMs > kClearMs;
        });
        // The unlock is queued right behind the stamp that earns it. With rewards at 3 and 6, 2
        // earlier clears and 2 new ones, the window comes after the first new stamp, and the
        // second stamp waits for it to close.
        if (nextReward < sheet.rewards.size() && sheet.rewards[nextReward].needStamp <= count) {
            QueueUnlock(sheet.rewards[nextReward], nextReward + 1 == sheet.rewards.size());
            ++nextReward;
        }
    }
}

void CompStampFacilitator::QueueUnlock(const Reward& reward, bool goal) {
    if (goal) {
        // Only the sheet's last reward stamps the goal square, and it does so before its window
        // opens.
        m_commands.push_back([this](const CommandVal& value) {
            if (value.first)
                if (const std::shared_ptr<CompStampSquareView> square = m_view->GetGoal())
                    square->SetState(CompStampSquareView::State::On);
            return value.elapsedMs > kGoalMs;
        });
    }
    // Opening and waiting are separate commands, because opening must happen once while the wait
    // is asked again every frame. A reward with an id outside 1 to 3071 or without a chart to show
    // opens nothing, and the queue moves on.
    m_commands.push_back([this, reward](const CommandVal&) {
        const gamedata::PerChart<bool> charts = GetShownCharts(reward);
        const bool valid = reward.id >= 1 && reward.id <= kLastMusicId && std::ranges::any_of(charts, std::identity{});
        if (m_musicWindow && valid)
            m_musicWindow->Open({{reward.id, charts, CMusicUnlockWindow::Kind::Unlocked}});
        return true;
    });
    // Waits for the window and not for a time, so the Start switch does not shorten it here.
    m_commands.push_back([this](const CommandVal&) { return !m_musicWindow || m_musicWindow->IsIdle(); });
}

void CompStampFacilitator::StateFuncRunCommands() {
    if (m_commands.empty())
        return;
    CommandVal value{m_runner.IsFirstFrameOfState(), m_runner.GetMsInState()};
    // The factor applies only to the frames in which Start is reported, as the value is built anew
    // each time. During the hold of 3500 ms, a press at 876 ms counts as 3504 and ends it; one at
    // 800 ms has no effect.
    if (IOUtility::IsTriggered(IO::Switch::Start))
        value.elapsedMs *= kSkipFactor;
    if (m_commands.front()(value)) {
        m_commands.pop_front();
        // Entering the same state again restarts its clock and its first-frame flag, which gives
        // the next command its own `first` and an elapsed time from zero. At most one command
        // finishes per frame.
        m_runner.ChangeState(&CompStampFacilitator::StateFuncRunCommands);
    }
}

}  // namespace CompStamp
