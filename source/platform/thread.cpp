/*
 * Wraps a system thread whose body is handed over once, at Start, and which can be moved between
 * objects.
 */
#include "platform/thread.h"

#include <utility>

#include "host/zel/fault.h"
#include "host/zel/log.h"

namespace ZelX::Threading {

ZelThread::ZelThread(std::string name, std::function<void()> body, int priority, std::uint32_t stackSize)
    : m_name(std::move(name)), m_body(std::move(body)), m_priority(priority), m_stackSize(stackSize) {}

ZelThread::ZelThread(ZelThread&& other) noexcept = default;

ZelThread& ZelThread::operator=(ZelThread&& other) noexcept {
    if (this == &other)
        return *this;
    if (m_thread.Joinable())
        zel_log_fatal("ZelThread", "Assigned to already running ZelThread object !!!");
    m_name = std::move(other.m_name);
    m_body = std::move(other.m_body);
    m_priority = other.m_priority;
    m_stackSize = other.m_stackSize;
    m_startTried = std::exchange(other.m_startTried, false);
    m_thread = std::move(other.m_thread);
    return *this;
}

bool ZelThread::Start() {
    // Set before the attempt, so a refused thread uses up the only try: the body is moved away
    // below and could not be run again.
    if (std::exchange(m_startTried, true))
        return false;
    // The closure owns the body, so the running thread does not depend on this object, which may
    // be moved meanwhile.
    auto threadEntry = [body = std::move(m_body)] {
        zel::PrepareThreadForFaults();
        body();
    };
    m_thread = zel_thread_create(m_name, std::move(threadEntry), m_stackSize, m_priority);
    return m_thread.Joinable();
}

void ZelThread::Join() {
    if (m_thread.Joinable())
        zel_thread_join(m_thread);
}

}  // namespace ZelX::Threading
