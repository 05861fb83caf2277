#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Game {

class ITimer {
public:
    virtual ~ITimer() = default;

    virtual bool IsStopped() const = 0;
    /// In seconds.
    virtual float GetTime() const = 0;
};

enum class GameTimerEvent : std::uint32_t { Start = 0, Stop = 1, Reset = 2, Shift = 3, Update = 4 };

/// The time of the track. It reads the same between two updates, so all of a frame agrees on one instant.
class IGameTimer : public ITimer {
public:
    /// Gets the new time for Update, the shift that was taken for Shift, and otherwise 0.
    using Callback = std::function<void(float value)>;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    /// Back to 0, running or not as before.
    virtual void Reset() = 0;
    /// Shows in GetTime at once, and never takes it below 0.
    virtual void Shift(float seconds) = 0;
    /// Once a frame.
    virtual void Update() = 0;

    /// `key` tells subscribers apart; it is usually the subscriber's address.
    virtual void AddCallback(const void* key, GameTimerEvent event, Callback callback) = 0;
    virtual void RemoveCallbacks(const void* key, GameTimerEvent event) = 0;
};

/// A clock that is stopped at 0.
std::shared_ptr<IGameTimer> MakeGameTimer();

}  // namespace Game
