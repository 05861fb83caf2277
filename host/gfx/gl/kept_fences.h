#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <deque>

namespace gfx::gl {

/// Keeps the software rasteriser's fence of each scene that a context sends until a later point is known to be done.
/// The rasteriser frees a fence when its last holder lets go, and the context that drew the scene lets go as soon as
/// it reads the fence's count as complete, without its lock, while the last of the rasteriser's threads to mark it
/// may still be unlocking the fence's mutex: that unlock would write into freed storage. A sync of ours that still
/// holds the fence keeps it alive through that moment. Once a later point is done, every rasteriser thread has
/// marked that point and so has left each earlier fence, and the syncs before it can go: every one but the newest,
/// which may share the point's fence. Used by the thread whose context is current, in turns in the driver.
class KeptFences {
public:
    /// Above this many the owner has learnt of no point done for too long: a wait for everything lets them go.
    static constexpr std::size_t kMostKept = 1024;

    KeptFences() = default;
    /// Lets go of nothing: `Release` does, with the context current.
    ~KeptFences() = default;
    KeptFences(const KeptFences&) = delete;
    KeptFences& operator=(const KeptFences&) = delete;

    /// Sends the commands so far, as `glFlush` does, and keeps the fence after them. Returns the point's number.
    std::uint64_t Keep();
    /// The commands before the point that `Keep` numbered `point` are done: lets go of every sync kept before it.
    void Passed(std::uint64_t point);
    /// Everything sent so far is done (a wait for all of it returned): lets go of every sync but the newest.
    void PassedAll();
    /// Lets go of every sync, at the end.
    void Release();

    std::size_t Count() const { return m_kept.size(); }
    /// The sync of the point kept last, null when none is kept.
    GLsync Newest() const { return m_kept.empty() ? nullptr : m_kept.back().sync; }
    /// The sync of the point numbered `point` while it is kept, null once it is not.
    GLsync At(std::uint64_t point) const;
    /// The number of the point kept last, 0 when none is kept.
    std::uint64_t NewestPoint() const { return m_kept.empty() ? 0 : m_kept.back().point; }

private:
    struct Kept {
        std::uint64_t point;
        GLsync sync;
    };

    std::deque<Kept> m_kept;
    std::uint64_t m_nextPoint = 1;
};

/// Makes the lower levels of the texture bound to `GL_TEXTURE_2D`, the driver drawing each from the one above in a
/// scene of its own; one level a call, so that each scene's fence is kept before the next scene starts.
void GenerateLevelsKept(KeptFences& kept, int levels);

}  // namespace gfx::gl
