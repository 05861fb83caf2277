#pragma once

#include <chrono>

#include "host/zel/time.h"

namespace gamedata {

/// A wait for the common record's request under way, for at most 30 s, with a step of the service's requests and of
/// the common one every 16 ms: the records whose content the common answer decides wait so before they are reset.
/// Main thread only.
class CommonRequestWait {
public:
    static constexpr zel::Duration kLimit = std::chrono::seconds(30);
    static constexpr zel::Duration kPoll = std::chrono::milliseconds(16);

    /// Starts now; it is over at once where no common request is under way.
    CommonRequestWait();

    /// Whether the request has ended, or was never under way, or the limit has come.
    bool IsOver() const;
    /// Sleeps and steps until it is over, holding up the thread.
    void WaitOut();
    /// For a wait that spans frames, once a frame: steps where 16 ms have passed since the last step. Whether it is
    /// over.
    bool StepInFrame();

private:
    void Step();

    zel::Duration m_deadline;
    zel::Duration m_lastStep;
};

}  // namespace gamedata
