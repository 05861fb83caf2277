#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/state_machine.h"
#include "scene/result/total/stamps/complete/comp_stamp_progress.h"

class CMusicUnlockWindow;

namespace CompStamp {

class ICompStampView;

/// Plays a sheet's sequence on its view, one command after another: the squares as they were, the sheet coming in,
/// each new clear with the count and gauge, the unlock window of each reward reached, a hold, and the way out.
/// START makes the current command's time run four times as fast for a frame.
class CompStampFacilitator {
public:
    struct CommandVal {
        bool first = false;
        std::uint32_t elapsedMs = 0;
    };
    using Command = std::function<bool(const CommandVal&)>;

    /// The window is the scene's; the facilitator does not own it.
    CompStampFacilitator(std::shared_ptr<ICompStampView> view, CMusicUnlockWindow* musicWindow, const SheetDef& sheet,
                         const Result& result);

    /// Once a frame.
    void Update() { m_runner.Update(); }
    bool IsDone() const { return m_commands.empty(); }
    std::size_t GetCommandCount() const { return m_commands.size(); }

private:
    void QueueShowTracks(const SheetDef& sheet, const Result& result);
    void QueueClears(const SheetDef& sheet, const Result& result);
    void QueueUnlock(const Reward& reward, bool goal);
    void StateFuncRunCommands();

    std::shared_ptr<ICompStampView> m_view;
    std::shared_ptr<CMusicUnlockWindow> m_musicWindow;
    StateFuncRunner<CompStampFacilitator> m_runner;
    std::deque<Command> m_commands;
};

}  // namespace CompStamp
