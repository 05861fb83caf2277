#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/zel/thread.h"

namespace ZelX::Threading {

/// A thread that is started apart from its construction and joined when it goes. To guard what it shares, use
/// zel::Mutex, zel::Event and their kin.
class ZelThread {
public:
    ZelThread() = default;
    /// The name shows in debuggers. Priority and stack size are hints.
    ZelThread(std::string name, std::function<void()> body, int priority = 0, std::uint32_t stackSize = 0);

    ZelThread(ZelThread&& other) noexcept;
    /// It is fatal to assign to an object that holds a thread: join it first.
    ZelThread& operator=(ZelThread&& other) noexcept;

    /// False when the system refuses the thread, or when `Start` was called before.
    bool Start();

    /// Waits for the body to return. Does nothing without a thread.
    void Join();

    /// Started, and the body has not returned yet.
    bool IsRunning() const { return !m_thread.Finished(); }

private:
    std::string m_name;
    std::function<void()> m_body;
    int m_priority = 0;
    std::uint32_t m_stackSize = 0;
    bool m_startTried = false;
    zel::Thread m_thread;
};

}  // namespace ZelX::Threading
