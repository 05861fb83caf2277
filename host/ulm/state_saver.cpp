#include "host/ulm/state_saver.h"

#include <utility>

#include "host/zel/fs.h"
#include "host/zel/log.h"

namespace ulm {

StateSaver::StateSaver(std::string path, std::string kept) : m_path(std::move(path)), m_kept(std::move(kept)) {
    m_idle.Set();
    m_thread = zel::Thread("state saver", [this] { Run(); });
}

StateSaver::~StateSaver() {
    {
        const std::scoped_lock lock(m_lock);
        m_stop = true;
    }
    m_wake.Post();
    m_thread.Join();
}

void StateSaver::Save(std::string content) {
    {
        const std::scoped_lock lock(m_lock);
        m_waiting = std::move(content);
        m_idle.Reset();
    }
    m_wake.Post();
}

void StateSaver::Finish() {
    m_idle.Wait();
}

bool StateSaver::ReadKept(std::uint64_t& number, std::string& content) const {
    const std::scoped_lock lock(m_lock);
    if (number == m_writesKept)
        return false;
    number = m_writesKept;
    content = m_kept;
    return true;
}

bool StateSaver::IsWaiting() const {
    const std::scoped_lock lock(m_lock);
    return m_waiting || m_writing;
}

bool StateSaver::IsFailing() const {
    const std::scoped_lock lock(m_lock);
    return m_failing;
}

void StateSaver::Run() {
    for (;;) {
        m_wake.Wait();
        std::unique_lock lock(m_lock);
        if (!m_waiting) {
            if (m_stop)
                return;
            continue;
        }
        std::string content = *std::exchange(m_waiting, std::nullopt);
        m_writing = true;
        lock.unlock();
        const bool written = zel::WriteFile(m_path, content);
        lock.lock();
        // Only the changes are logged: the first write that fails, and the first that passes after it.
        if (!written && !m_failing)
            zel_log_warning("ulm",
                            "cannot write %s; what it holds is kept only until a restart, and no coin is taken "
                            "until it can be written again",
                            m_path.c_str());
        else if (written && m_failing)
            zel_log_info("ulm", "%s is written again; coins are taken", m_path.c_str());
        m_failing = !written;
        if (written) {
            m_kept = std::move(content);
            ++m_writesKept;
        }
        m_writing = false;
        if (!m_waiting)
            m_idle.Set();
    }
}

}  // namespace ulm
