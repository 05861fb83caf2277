/*
 * Holds separate processes in step through a small file that each maps into memory. Each cabinet
 * claims a place, publishes its frame count there and wakes the sleepers; one that is too far
 * ahead sleeps on the slower one's count. A cabinet that ends or dies no longer holds up the rest.
 */
#include "tools/drive/lockstep.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <string>

#include "host/launcher/boot.h"

namespace drive {
namespace {

// As the largest value it compares as ahead of any frame, so nobody waits for a cabinet that has
// ended.
constexpr std::uint32_t kEnded = ~std::uint32_t{0};
/// How often a wait looks whether the one it waits for still lives.
constexpr timespec kLivenessPeriod = {.tv_sec = 0, .tv_nsec = 100'000'000};

// A lock inside the atomic would belong to one process and not guard the shared memory.
static_assert(std::atomic<std::uint32_t>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free);

bool IsAlive(pid_t process) {
    // Zero means not yet come, which must count as alive or the first frame would not wait. EPERM
    // also proves that the process exists.
    return process == 0 || kill(process, 0) == 0 || errno == EPERM;
}

}  // namespace

/// The file's content, shared by the processes. A new file is all zeros.
struct Lockstep::Shared {
    struct Place {
        /// The frames begun, or kEnded. The others sleep on this word.
        std::atomic<std::uint32_t> frames;
        /// Zero until the cabinet has come.
        std::atomic<pid_t> process;
    };

    std::atomic<std::uint32_t> taken;
    Place places[kMostCabinets];
};

Lockstep::Lockstep(const std::filesystem::path& file, std::uint32_t cabinets) : m_cabinets(cabinets) {
    if (cabinets < 2 || cabinets > kMostCabinets)
        throw launcher::BootError("a group has 2 to " + std::to_string(kMostCabinets) + " cabinets");
    const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        throw launcher::BootError("cannot open " + file.string());
    void* mapped = MAP_FAILED;
    if (ftruncate(descriptor, sizeof(Shared)) == 0)
        mapped = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    close(descriptor);
    if (mapped == MAP_FAILED)
        throw launcher::BootError("cannot share " + file.string());

    m_shared = static_cast<Shared*>(mapped);
    // Places are not given back, so a used file cannot serve a second group.
    m_place = m_shared->taken.fetch_add(1);
    if (m_place >= m_cabinets) {
        munmap(m_shared, sizeof(Shared));
        throw launcher::BootError(file.string() + " has had its " + std::to_string(m_cabinets) + " cabinets already");
    }
    m_shared->places[m_place].process = getpid();
}

Lockstep::~Lockstep() {
    auto& frames = m_shared->places[m_place].frames;
    frames = kEnded;
    syscall(SYS_futex, &frames, FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
    munmap(m_shared, sizeof(Shared));
}

void Lockstep::BeforeFrame() {
    auto& own = m_shared->places[m_place].frames;
    own = ++m_frame;
    syscall(SYS_futex, &own, FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
    for (std::uint32_t place = 0; place < m_cabinets; ++place) {
        const std::uint32_t other = m_shared->places[place].frames;
        // At frame 10 a cabinet at 6 is near enough; one at 5 is waited for until it reaches 10,
        // not just 6.
        if (place != m_place && (m_frame == 1 || (other < m_frame && m_frame - other > kMostFramesAhead)))
            WaitFor(place, m_frame);
    }
}

void Lockstep::WaitFor(std::uint32_t place, std::uint32_t frame) const {
    Shared::Place& other = m_shared->places[place];
    // The kernel sleeps only if the count still equals the value seen, so a wake just before the
    // call is not lost.
    for (std::uint32_t seen = other.frames; seen < frame && IsAlive(other.process); seen = other.frames)
        syscall(SYS_futex, &other.frames, FUTEX_WAIT, seen, &kLivenessPeriod, nullptr, 0);
}

}  // namespace drive
