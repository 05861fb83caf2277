#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <optional>

#include "tests/support/drawing.h"

// The software rasteriser frees a scene's fence when its last holder lets go. The context that drew the scene lets go
// as soon as it reads the fence's count as complete, without the fence's lock, while the rasteriser thread that
// completed the count may not yet have unlocked the fence's mutex, and its unlock then writes into freed storage. The
// moment lasts a few instructions, unless that thread is preempted there, as it is now and then on a loaded machine.
// Here the moment is made long, and every fence that the driver frees is looked at: none may be freed while its
// mutex is held. The fence's layout is the driver's own; a driver laid out otherwise frees no block recognised here,
// and the test is skipped. Sanitizers own the allocator and the thread calls, so the test is not built under them.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

namespace {

/// The driver's fence, as its storage reads: a mutex, a condition, whether it was sent, and how many of its `rank`
/// rasteriser threads have marked it done (`count`).
constexpr std::size_t kFenceBytes = 120;  ///< What the allocator gives for one.
constexpr std::size_t kMutexAt = 8;
constexpr std::size_t kMutexOwnerAt = kMutexAt + 8;
constexpr std::size_t kMutexKindAt = kMutexAt + 16;
constexpr std::size_t kConditionAt = 48;
constexpr std::size_t kConditionUsersAt = kConditionAt + 36;
constexpr std::size_t kIssuedAt = 96;
constexpr std::size_t kRankAt = 100;
constexpr std::size_t kCountAt = 104;
constexpr unsigned kMostThreads = 64;
/// The C library's marks: a mutex destroyed while free, a condition destroyed, a mutex locked (with waiters or not).
constexpr unsigned kDestroyedMutexKind = ~0u;
constexpr unsigned kPlainMutexKind = 0;
constexpr unsigned kConditionDestroyed = 4;
constexpr unsigned kLocked = 1;
constexpr unsigned kLockedWithWaiters = 2;
/// How long the thread that completes a fence waits before it wakes the fence's waiters and unlocks it.
constexpr useconds_t kWidenedMicroseconds = 200;

std::atomic<bool> g_watching = false;
std::atomic<long> g_fencesFreed = 0;
std::atomic<long> g_freedWhileHeld = 0;

unsigned ReadUnsigned(const unsigned char* block, std::size_t at) {
    unsigned value = 0;
    std::memcpy(&value, block + at, sizeof value);
    return value;
}

/// Whether `block` reads as a fence that all its threads have marked done.
bool IsCompletedFence(const unsigned char* block) {
    const unsigned rank = ReadUnsigned(block, kRankAt);
    return block[kIssuedAt] == 1 && rank >= 1 && rank <= kMostThreads && ReadUnsigned(block, kCountAt) == rank;
}

/// Whether its mutex is still locked, where `block` reads as such a fence destroyed.
std::optional<bool> IsHeldIfADestroyedFence(const unsigned char* block) {
    const unsigned kind = ReadUnsigned(block, kMutexKindAt);
    const unsigned lock = ReadUnsigned(block, kMutexAt);
    if (!IsCompletedFence(block) || (ReadUnsigned(block, kConditionUsersAt) & kConditionDestroyed) == 0 ||
        (kind != kDestroyedMutexKind && kind != kPlainMutexKind))
        return std::nullopt;
    // Locked still, whether the C library found it held as it was destroyed or its holder had just let go of its
    // users' count and not yet of the lock.
    return lock == kLocked || lock == kLockedWithWaiters;
}

}  // namespace

extern "C" {
void __libc_free(void* block);

void free(void* block) {
    if (block && g_watching.load(std::memory_order_relaxed) && malloc_usable_size(block) == kFenceBytes) {
        if (const std::optional<bool> held = IsHeldIfADestroyedFence(static_cast<const unsigned char*>(block))) {
            g_fencesFreed.fetch_add(1, std::memory_order_relaxed);
            // Kept: the late unlock then lands in storage that nothing else is given.
            if (*held) {
                g_freedWhileHeld.fetch_add(1, std::memory_order_relaxed);
                return;
            }
        }
    }
    __libc_free(block);
}

int pthread_cond_broadcast(pthread_cond_t* condition) {
    static const auto broadcast =
        reinterpret_cast<int (*)(pthread_cond_t*)>(dlsym(RTLD_NEXT, "pthread_cond_broadcast"));
    if (g_watching.load(std::memory_order_relaxed)) {
        const auto* fence = reinterpret_cast<const unsigned char*>(condition) - kConditionAt;
        // The completing thread broadcasts with the fence's mutex held: its own storage, read before anything else.
        if (static_cast<pid_t>(ReadUnsigned(fence, kMutexOwnerAt)) == gettid() && IsCompletedFence(fence))
            usleep(kWidenedMicroseconds);
    }
    return broadcast(condition);
}
}

namespace gfx {
namespace {

using FenceLifetime = test::DrawingTest;

constexpr int kScenes = 4000;

TEST_F(FenceLifetime, NoFenceOfASceneIsFreedWhileARasteriserThreadStillHoldsIt) {
    constexpr int kLevels = 5;
    const TexturePtr other = Texture::CreateRenderTarget(kSize, kSize, Format::A8R8G8B8, kLevels);
    ASSERT_TRUE(other);
    g_watching = true;
    // Each change of target ends the driver's scene, and so does each lower level made; each new scene lets go of one
    // done before.
    for (int scene = 0; scene < kScenes; ++scene) {
        const bool isOther = scene % 2 == 0;
        m_device->SetRenderTarget(0, isOther ? other : m_target);
        m_device->Clear({kTransparent, std::nullopt, std::nullopt});
        DrawRect({0, 0, kSize / 2, kSize / 2});
        if (isOther)
            m_device->GenerateMips(other);
    }
    m_device->SetRenderTarget(0, m_target);
    Picture();
    g_watching = false;
    if (g_fencesFreed == 0)
        GTEST_SKIP() << "the driver freed no fence laid out as this test knows";
    EXPECT_EQ(g_freedWhileHeld, 0) << "of " << g_fencesFreed << " fences freed";
}

}  // namespace
}  // namespace gfx

#endif
