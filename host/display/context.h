#pragma once

#include <atomic>
#include <thread>

namespace display {

/// An OpenGL context, which one thread at a time holds current. The driver takes a call from a thread that holds no
/// context, or one that another thread holds as well, without a word, and what that breaks may show only much later in
/// the driver's heap: each context here knows the thread that holds it, and refuses a second.
class Context {
public:
    Context() = default;
    virtual ~Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    /// Makes the context current on the calling thread. False where the system cannot, or, with a warning, where
    /// another thread holds it current.
    bool Attach();
    /// Gives it up again on the calling thread, which holds it.
    void Detach();
    /// Whether the calling thread holds it current.
    bool IsCurrentHere() const { return m_holder.load(std::memory_order_acquire) == std::this_thread::get_id(); }

protected:
    virtual bool MakeCurrent() = 0;
    virtual void ReleaseCurrent() = 0;

private:
    std::atomic<std::thread::id> m_holder;
};

}  // namespace display
