#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/component.h"
#include "game/core/fwd.h"

namespace Game {

/// Receives a pool's events, once a frame and in the order they were pushed. It keeps no reference to them.
template <class E>
class IEventProcessor {
public:
    virtual ~IEventProcessor() = default;
    virtual void Process(const std::vector<E>& events) = 0;
};

/// The producer's end of a pool.
template <class E>
class IGameEventHandlerPool {
public:
    virtual ~IGameEventHandlerPool() = default;
    virtual void PushEvents(const std::vector<E>& events) = 0;
    virtual void PushEvent(const E& event) = 0;
};

/// Queues events, and hands each batch to every handler in the order of their registration.
template <class E>
class IGameEventHandlerPoolBase : public IGameEventHandlerPool<E> {
public:
    IGameEventHandlerPoolBase() {
        m_queue.reserve(kRoomForEvents);
        m_batch.reserve(kRoomForEvents);
    }

    /// Gives the handler's key. The pool does not keep a handler alive; one that has died is skipped.
    std::int32_t AddHandler(const std::shared_ptr<IEventProcessor<E>>& handler) {
        m_handlers.push_back(handler);
        return static_cast<std::int32_t>(m_handlers.size()) - 1;
    }

    void PushEvents(const std::vector<E>& events) override {
        m_queue.insert(m_queue.end(), events.begin(), events.end());
    }
    void PushEvent(const E& event) override { m_queue.push_back(event); }

protected:
    /// What a handler pushes meanwhile waits for the next dispatch.
    void Dispatch() {
        m_batch.swap(m_queue);
        for (std::size_t key = 0; key < m_handlers.size(); ++key) {
            if (const auto handler = m_handlers[key].lock())
                handler->Process(m_batch);
        }
        m_batch.clear();
    }

private:
    /// More than a dense frame of play pushes, so that the queues do not grow during a track.
    static constexpr std::size_t kRoomForEvents = 1024;

    std::vector<std::weak_ptr<IEventProcessor<E>>> m_handlers;
    std::vector<E> m_queue;
    std::vector<E> m_batch;
};

template <class E>
class GameEventHandlerPoolExecUpdate final : public IGameComponent, public IGameEventHandlerPoolBase<E> {
public:
    void Update() override { this->Dispatch(); }
};

template <class E>
class GameEventHandlerPoolExecDraw final : public IGameComponent, public IGameEventHandlerPoolBase<E> {
public:
    void Update() override {}
    void Draw() override { this->Dispatch(); }
};

/// The pools of a world; make each with make_shared.
using DrawEventPool = GameEventHandlerPoolExecDraw<DrawEvent>;
using FumenEventPool = GameEventHandlerPoolExecUpdate<FumenEvent>;
using SoundEventPool = GameEventHandlerPoolExecUpdate<SoundEvent>;
using TutorialEventPool = GameEventHandlerPoolExecUpdate<TutorialEvent>;

}  // namespace Game
