#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "host/display/output.h"
#include "host/gfx/gl/kept_fences.h"
#include "host/gfx/gl/object.h"
#include "host/gfx/gl/uploader.h"
#include "host/gfx/storage.h"
#include "host/zel/thread.h"

namespace gfx::gl {

/// Sends each static texture to the device on a thread of its own as it is first written, in a context that shares
/// the device's objects, so that the frame which first draws it only binds it. One that the device's thread needs
/// before the loader came to it is uploaded there, as it would be without a loader. Depth and stencil surfaces offered
/// to it are given their storage so too, cleared once, so that their pages are the system's before a frame draws. Each
/// of its calls into the driver is a turn that gives way to the device's thread (`DriverTurn`).
class TextureLoader final : public PreloadQueue {
public:
    /// While the output's context is current. Null when the output offers no second context.
    static std::unique_ptr<TextureLoader> Start(display::Output& output, std::shared_ptr<ReleaseQueue> released);

    TextureLoader(std::unique_ptr<display::SharedContext> context, std::shared_ptr<ReleaseQueue> released);
    /// Offers no further texture and joins the thread.
    ~TextureLoader() override;
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;

    void Add(const TexturePtr& texture) override;
    void Add(const DepthStencilPtr& surface) override;
    bool IsBusy() const override { return m_pending.load(std::memory_order_acquire) > 0; }

private:
    /// Makes the loader's context current on its thread, which gives the device's thread the driver first.
    bool Attach();
    void Run();
    /// A software driver compiles its code for making lower levels as it first makes them, which would keep the
    /// device's thread out of the driver meanwhile: made once here for small pictures, before the device's first
    /// frame.
    void GenerateMipsOnce();
    /// Until the driver has done the commands sent so far.
    void AwaitDrawn();
    void Load(Texture& texture);
    void Load(DepthStencil& surface);
    /// Takes what was offered since the last call, or false when the loader stops.
    bool TakeOffered();

    std::unique_ptr<display::SharedContext> m_context;
    std::shared_ptr<ReleaseQueue> m_released;
    ZeroBlock m_zeros;
    std::mutex m_mutex;
    std::vector<std::weak_ptr<Texture>> m_queue;
    std::vector<std::weak_ptr<DepthStencil>> m_surfaceQueue;
    // The loader's thread.
    std::vector<std::weak_ptr<Texture>> m_batch;
    std::vector<std::weak_ptr<DepthStencil>> m_surfaceBatch;
    /// The loader's own, where each surface is cleared.
    unsigned m_framebuffer = 0;
    KeptFences m_kept;
    /// Set once the thread has made its context current and its first lower levels, or failed to.
    zel::Event m_started;
    zel::Semaphore m_work;
    std::atomic<bool> m_stopping = false;
    std::atomic<bool> m_failed = false;
    /// Offered and not yet made or passed over.
    std::atomic<int> m_pending = 0;
    zel::Thread m_thread;
};

}  // namespace gfx::gl
