#pragma once

#include <memory>
#include <optional>
#include <ostream>

#include "host/zel/time.h"

namespace qzio {
class BoardBootLoader;
}

namespace test {

enum class Board { Qxr, Wlk };

inline void PrintTo(Board board, std::ostream* out) {
    *out << (board == Board::Qxr ? "Qxr" : "Wlk");
}

/// An untouched simulated cabinet and a new device hub, on the stepped clock: its own, or the one that a stage
/// around it has started already. Frames run at the board's cabinet's rate.
class CabinetRig {
public:
    explicit CabinetRig(Board board);
    virtual ~CabinetRig();

    /// Runs a loader with every flag to its end.
    qzio::BoardBootLoader& Boot();
    /// Boots if need be, hands the loader to the hub and lets the input history fill.
    void Attach();

    void RunFrames(int count = 1);
    zel::Duration FramePeriod() const;
    /// Frames of this length from now on, as a machine that cannot keep up would run them; zero for the board's own.
    void SetFramePeriod(zel::Duration period) { m_framePeriod = period; }
    int SampleStepMs() const { return m_board == Board::Qxr ? 4 : 2; }

protected:
    /// Updates the hub.
    virtual void OnFrame();

private:
    std::optional<zel::SteppedClock> m_clock;
    Board m_board;
    zel::Duration m_framePeriod{};
    std::shared_ptr<qzio::BoardBootLoader> m_loader;
};

}  // namespace test
