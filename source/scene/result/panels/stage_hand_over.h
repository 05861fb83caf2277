#pragma once

#include <cstdint>
#include <functional>

namespace scene {

/// The end of a battle's result: the next stage's loading screen with its countdown, which START cuts short, or,
/// when no stage follows, the screen shutter. Main thread only.
class StageHandOver {
public:
    /// Starts reading the next stage's jacket on the background worker, for the loading screen that Begin shows.
    void ReadJacketAhead() const;
    /// Chooses the loading screen or the shutter. `resultMusic` fades before the shutter.
    void Begin(int resultMusic);
    /// Once a frame; `countdownSeconds` is asked once, when the loading screen shows. True once the panel may end.
    bool Update(const std::function<std::uint32_t()>& countdownSeconds);

private:
    enum class Step { Loading, Countdown, Start, Shutter, Done };

    void Enter(Step step);

    Step m_step = Step::Done;
    bool m_entering = false;
    int m_resultMusic = 0;
};

}  // namespace scene
