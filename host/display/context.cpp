#include "host/display/context.h"

#include "host/zel/log.h"

namespace display {

bool Context::Attach() {
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id holder;
    const bool wasHeld = !m_holder.compare_exchange_strong(holder, self, std::memory_order_acq_rel);
    if (wasHeld && holder != self) {
        zel_log_warning("display", "An OpenGL context that another thread holds current was asked for; it is refused.");
        return false;
    }
    if (MakeCurrent())
        return true;
    if (!wasHeld)
        m_holder.store({}, std::memory_order_release);
    return false;
}

void Context::Detach() {
    ReleaseCurrent();
    std::thread::id self = std::this_thread::get_id();
    m_holder.compare_exchange_strong(self, {}, std::memory_order_acq_rel);
}

}  // namespace display
