#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

#include "qzio/interface.h"

namespace qzio {

/// An event source as its subscribers see it. They are called in order of registration, on the thread that
/// polls the sender and under the source's lock; they may register and unregister while they are called.
template <class Sender, class... Args>
class EventCallback : public Interface {
public:
    using Function = std::function<void(Sender&, Args...)>;

    virtual void Register(std::uint64_t key, Function function) = 0;
    /// Removes the first subscription with this key, if any.
    virtual void Unregister(std::uint64_t key) = 0;
};

template <class Sender, class... Args>
class EventCallbackImpl final : public EventCallback<Sender, Args...> {
public:
    using typename EventCallback<Sender, Args...>::Function;

    void Register(std::uint64_t key, Function function) override {
        const std::scoped_lock lock(m_mutex);
        const auto added =
            m_subscriptions.insert(m_subscriptions.end(), {key, std::make_shared<Function>(std::move(function))});
        if (m_cursor == m_subscriptions.end())
            m_cursor = added;
    }

    void Unregister(std::uint64_t key) override {
        const std::scoped_lock lock(m_mutex);
        const auto found = std::ranges::find(m_subscriptions, key, &Subscription::key);
        if (found == m_subscriptions.end())
            return;
        if (m_cursor == found)
            ++*m_cursor;
        m_subscriptions.erase(found);
    }

    void Invoke(Sender& sender, Args... args) {
        const std::scoped_lock lock(m_mutex);
        m_cursor = m_subscriptions.begin();
        while (m_cursor && *m_cursor != m_subscriptions.end()) {
            // The copy keeps a function alive that unregisters itself.
            const std::shared_ptr<Function> function = ((*m_cursor)++)->function;
            (*function)(sender, args...);
        }
        m_cursor.reset();
    }

private:
    struct Subscription {
        std::uint64_t key;
        std::shared_ptr<Function> function;
    };

    std::recursive_mutex m_mutex;
    std::list<Subscription> m_subscriptions;
    /// While dispatching: the subscription that runs next.
    std::optional<typename std::list<Subscription>::iterator> m_cursor;
};

/// Subscribes a member function under its object's address. The subscription keeps the object alive.
template <class Subscriber, class Sender, class... Args>
void Subscribe(EventCallback<Sender, Args...>& source, std::shared_ptr<Subscriber> subscriber,
               void (Subscriber::*handler)(Args...)) {
    const auto key = reinterpret_cast<std::uintptr_t>(subscriber.get());
    source.Register(key, [subscriber, handler](Sender&, Args... args) { ((*subscriber).*handler)(args...); });
}

}  // namespace qzio
