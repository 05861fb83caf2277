/*
 * Measures play time as the finished running spans plus the current one, and tells subscribers
 * about each change. The time that GetTime reports moves only with Update, Shift and Reset, so it
 * holds still between updates. Shift takes effect for readers at once but enters the measured
 * total only at the next Update.
 */
#include "game/core/time/game_timer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "game/core/time/seconds.h"
#include "host/zel/time.h"

namespace Game {
namespace {

class GameTimer final : public IGameTimer {
public:
    bool IsStopped() const override { return !m_running; }
    float GetTime() const override { return m_time + m_pendingShift.value_or(0.0f); }

    void Start() override {
        if (!m_running)
            m_spanStart = zel::Now();
        m_running = true;
        Notify(GameTimerEvent::Start);
    }

    void Stop() override {
        // The span must be added before the flag is cleared, because a stopped timer has a span of
        // zero. That also makes a second Stop add nothing.
        m_accumulated += GetRunningSpan();
        m_running = false;
        Notify(GameTimerEvent::Stop);
    }

    void Reset() override {
        m_accumulated = {};
        m_spanStart = zel::Now();
        m_pendingShift.reset();
        m_time = 0.0f;
        Notify(GameTimerEvent::Reset);
    }

    void Shift(float seconds) override {
        const float before = m_pendingShift.value_or(0.0f);
        // Shifts add up until the next update and cannot take the time below 0. At 2 seconds, a
        // shift of -5 is held as -2, and subscribers are told -2.
        m_pendingShift = std::max(before + seconds, -m_time);
        Notify(GameTimerEvent::Shift, *m_pendingShift - before);
    }

    void Update() override {
        const zel::Duration span = GetRunningSpan();
        if (const auto shift = std::exchange(m_pendingShift, std::nullopt))
            m_accumulated += std::max(ToDuration(*shift), -(m_accumulated + span));
        m_time = ToSeconds(m_accumulated + span);
        Notify(GameTimerEvent::Update, m_time);
    }

    void AddCallback(const void* key, GameTimerEvent event, Callback callback) override {
        if (event <= GameTimerEvent::Update && callback)
            GetSubscribers(event).push_back({key, std::move(callback)});
    }

    void RemoveCallbacks(const void* key, GameTimerEvent event) override {
        if (event <= GameTimerEvent::Update)
            std::erase_if(GetSubscribers(event), [&](const Subscriber& subscriber) { return subscriber.key == key; });
    }

private:
    struct Subscriber {
        const void* key;
        Callback callback;
    };

    std::vector<Subscriber>& GetSubscribers(GameTimerEvent event) {
        return m_subscribers[static_cast<std::size_t>(event)];
    }

    void Notify(GameTimerEvent event, float value = 0.0f) {
        // Subscribers are called in the order they were added. A callback must not add or remove
        // subscribers of the same event, as this loop is walking that list.
        for (const Subscriber& subscriber : GetSubscribers(event))
            subscriber.callback(value);
    }

    zel::Duration GetRunningSpan() const { return m_running ? zel::Now() - m_spanStart : zel::Duration{}; }

    zel::Duration m_spanStart{};
    zel::Duration m_accumulated{};
    bool m_running = false;
    float m_time = 0.0f;
    std::optional<float> m_pendingShift;
    std::array<std::vector<Subscriber>, static_cast<std::size_t>(GameTimerEvent::Update) + 1> m_subscribers;
};

}  // namespace

std::shared_ptr<IGameTimer> MakeGameTimer() {
    return std::make_shared<GameTimer>();
}

}  // namespace Game
