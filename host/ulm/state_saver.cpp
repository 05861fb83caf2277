#include "host/ulm/state_saver.h"

#include <utility>

#include "host/zel/fs.h"
#include "host/zel/log.h"

namespace ulm {
namespace {

/// Room for many writes of the numbers, and for what other writers may take of it before the write that it is given
/// up for.
constexpr std::int64_t kSpareBytes = std::int64_t{256} << 10;
constexpr std::int64_t kBytesPerKib = 1024;
constexpr std::string_view kSpareSuffix = ".spare";

}  // namespace

StateSaver::StateSaver(std::string path, std::string kept)
    : m_path(std::move(path)), m_sparePath(m_path + std::string(kSpareSuffix)), m_kept(std::move(kept)) {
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

bool StateSaver::HasTried() const {
    const std::scoped_lock lock(m_lock);
    return m_tried;
}

bool StateSaver::IsFailing() const {
    const std::scoped_lock lock(m_lock);
    return m_failing;
}

bool StateSaver::KeepsRoom() const {
    const std::scoped_lock lock(m_lock);
    return m_keepsRoom;
}

bool StateSaver::KeepRoom(bool written) const {
    const std::optional<ZelFileStatus> spare = zel_fs_stat(m_sparePath);
    if (spare && !spare->isFolder && spare->size == kSpareBytes)
        return true;
    return written && zel::WriteFile(m_sparePath, std::string(kSpareBytes, '\0'));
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
        bool written = zel::WriteFile(m_path, content);
        // A damaged file that is kept until it can be copied aside is refused by no lack of room.
        const bool spareGiven = !written && !zel::IsHeldDamaged(m_path) && zel_fs_remove(m_sparePath) == 0;
        if (spareGiven) {
            zel_log_warning("ulm",
                            "a write of %s failed; the room kept beside it is given up for the next, and no coin is "
                            "taken until room can be kept again",
                            m_path.c_str());
            written = zel::WriteFile(m_path, content);
        }
        const bool keepsRoom = !spareGiven && KeepRoom(written);
        lock.lock();
        if (written && !spareGiven && !keepsRoom && m_keepsRoom) {
            const std::int64_t free = zel_fs_free_bytes(m_path).value_or(0);
            const std::optional<ZelFileStatus> spare = zel_fs_stat(m_sparePath);
            const std::string why = spare && spare->isFolder ? m_sparePath + " is a folder"
                                                             : std::to_string(free / kBytesPerKib) + " KiB free";
            zel_log_warning("ulm",
                            "the storage of %s cannot keep %lld KiB of room beside it (%s); no coin is taken until it "
                            "can",
                            m_path.c_str(), static_cast<long long>(kSpareBytes / kBytesPerKib), why.c_str());
        } else if (keepsRoom && !m_keepsRoom) {
            zel_log_info("ulm", "the storage of %s has room again; coins are taken", m_path.c_str());
        }
        m_keepsRoom = keepsRoom;
        // Only the changes are logged: the first write that fails, and the first that passes after it.
        if (!written && !m_failing)
            zel_log_warning("ulm",
                            "cannot write %s; what it holds is kept only until a restart, and no coin is taken "
                            "until it can be written again",
                            m_path.c_str());
        else if (written && m_failing)
            zel_log_info("ulm", "%s is written again; coins are taken", m_path.c_str());
        m_failing = !written;
        m_tried = true;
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
