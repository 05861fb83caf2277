#include "host/zel/large_frees.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "host/zel/thread.h"

extern "C" void __libc_free(void* block);

namespace zel {
namespace {

/// A sanitizer's allocator keeps its blocks in a layout of its own, and owns `free`.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kHeapIsTheSanitizers = true;
#else
constexpr bool kHeapIsTheSanitizers = false;
#endif
/// The heap's word before each block: the block's size, whose second bit marks a block mapped apart.
constexpr std::size_t kMappedApartBit = 2;
constexpr std::size_t kSizeFlags = 7;
constexpr std::size_t kLeastBytes = std::size_t{1} << 20;
/// More than a scene lets go of at once.
constexpr std::size_t kRoom = 256;

std::size_t HeaderOf(const void* block) {
    return static_cast<const std::size_t*>(block)[-1];
}

bool IsLargeAndMappedApart(const void* block) {
    const std::size_t header = HeaderOf(block);
    return (header & kMappedApartBit) != 0 && (header & ~kSizeFlags) >= kLeastBytes;
}

class Freer {
public:
    bool Take(void* block) {
        {
            const std::scoped_lock lock(m_mutex);
            if (m_count == kRoom)
                return false;
            m_blocks[(m_first + m_count) % kRoom] = block;
            ++m_count;
        }
        m_waiting.notify_one();
        return true;
    }

    void Run() {
        while (true) {
            void* block = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_waiting.wait(lock, [this] { return m_count > 0; });
                block = m_blocks[m_first];
                m_first = (m_first + 1) % kRoom;
                --m_count;
            }
            // The heap's own free: the program's would hand the block back here.
            __libc_free(block);
            m_freed.fetch_add(1, std::memory_order_relaxed);
        }
    }

    std::int64_t CountFreed() const { return m_freed.load(std::memory_order_relaxed); }

private:
    std::mutex m_mutex;
    std::condition_variable m_waiting;
    std::array<void*, kRoom> m_blocks{};
    std::size_t m_first = 0;
    std::size_t m_count = 0;
    std::atomic<std::int64_t> m_freed = 0;
};

/// Made once and never destroyed: `free` may be called after the program's own objects are gone.
std::atomic<Freer*> g_freer = nullptr;

}  // namespace

void StartFreeingLargeBlocksApart() {
    static std::once_flag started;
    std::call_once(started, [] {
        auto* freer = new Freer;
        {
            // It frees beside the host's threads, not in their turns.
            const AllProcessors besideTheHost;
            std::thread([freer] {
                pthread_setname_np(pthread_self(), "large frees");
                freer->Run();
            }).detach();
        }
        g_freer.store(freer, std::memory_order_release);
    });
}

bool FreeLargeBlockApart(void* block) noexcept {
    Freer* freer = g_freer.load(std::memory_order_acquire);
    return !kHeapIsTheSanitizers && block && freer && IsLargeAndMappedApart(block) && freer->Take(block);
}

std::int64_t CountLargeBlocksFreedApart() {
    const Freer* freer = g_freer.load(std::memory_order_acquire);
    return freer ? freer->CountFreed() : 0;
}

}  // namespace zel
