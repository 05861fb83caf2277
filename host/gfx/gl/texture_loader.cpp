#include "host/gfx/gl/texture_loader.h"

#include <epoxy/gl.h>

#include <utility>

#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/gl/fence_wait.h"
#include "host/zel/log.h"

namespace gfx::gl {
namespace {

/// Room for the textures that a scene's packages write at once, so that offering one allocates nothing.
constexpr std::size_t kQueueRoom = 4096;
/// Room for the depth and stencil surfaces that a scene makes at once.
constexpr std::size_t kSurfaceQueueRoom = 64;
/// What a surface holds once the loader has cleared it: the clear values that a context starts with.
constexpr float kClearedDepth = 1;
constexpr std::uint8_t kClearedStencil = 0;

}  // namespace

std::unique_ptr<TextureLoader> TextureLoader::Start(display::Output& output, std::shared_ptr<ReleaseQueue> released) {
    std::unique_ptr<display::SharedContext> context;
    {
        // A software renderer starts the threads of a context with it.
        const zel::AllProcessors forTheRenderer;
        context = output.CreateSharedContext();
    }
    if (!context)
        return nullptr;
    auto loader = std::make_unique<TextureLoader>(std::move(context), std::move(released));
    if (loader->m_thread.Joinable())
        loader->m_started.Wait();
    SetPreloadQueue(loader.get());
    return loader;
}

TextureLoader::TextureLoader(std::unique_ptr<display::SharedContext> context, std::shared_ptr<ReleaseQueue> released)
    : m_context(std::move(context)), m_released(std::move(released)) {
    m_queue.reserve(kQueueRoom);
    m_surfaceQueue.reserve(kSurfaceQueueRoom);
    m_batch.reserve(kQueueRoom);
    m_surfaceBatch.reserve(kSurfaceQueueRoom);
    m_thread = zel::Thread("texture loader", [this] { Run(); });
}

TextureLoader::~TextureLoader() {
    SetPreloadQueue(nullptr);
    m_stopping = true;
    m_work.Post();
    m_thread.Join();
}

void TextureLoader::Add(const TexturePtr& texture) {
    {
        const std::scoped_lock lock(m_mutex);
        if (m_failed)
            return;
        m_queue.push_back(texture);
        m_pending.fetch_add(1, std::memory_order_acq_rel);
    }
    m_work.Post();
}

void TextureLoader::Add(const DepthStencilPtr& surface) {
    {
        const std::scoped_lock lock(m_mutex);
        if (m_failed)
            return;
        m_surfaceQueue.push_back(surface);
        m_pending.fetch_add(1, std::memory_order_acq_rel);
    }
    m_work.Post();
}

bool TextureLoader::TakeOffered() {
    if (!m_work.Wait() || m_stopping)
        return false;
    const std::scoped_lock lock(m_mutex);
    m_batch.swap(m_queue);
    m_surfaceBatch.swap(m_surfaceQueue);
    return true;
}

bool TextureLoader::Attach() {
    DriverTurn::GiveWayOnThisThread();
    const DriverTurn driver;
    return m_context->Attach();
}

void TextureLoader::Run() {
    if (!Attach()) {
        zel_log_warning("gfx", "The texture loader's context cannot be made current; textures upload as drawn.");
        // What was offered meanwhile is made by the device's thread as it is drawn.
        const std::scoped_lock lock(m_mutex);
        m_failed = true;
        m_pending = 0;
        m_started.Set();
        return;
    }
    {
        const DriverTurn driver;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glGenFramebuffers(1, &m_framebuffer);
        // Depth and stencil alone: no colour is drawn.
        constexpr GLenum kNoColor = GL_NONE;
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glDrawBuffers(1, &kNoColor);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    GenerateMipsOnce();
    m_started.Set();
    while (TakeOffered()) {
        for (const auto& offered : m_batch) {
            if (const TexturePtr texture = offered.lock())
                Load(*texture);
            m_pending.fetch_sub(1, std::memory_order_acq_rel);
        }
        m_batch.clear();
        for (const auto& offered : m_surfaceBatch) {
            if (const DepthStencilPtr surface = offered.lock())
                Load(*surface);
            m_pending.fetch_sub(1, std::memory_order_acq_rel);
        }
        m_surfaceBatch.clear();
    }
    {
        const DriverTurn driver;
        glDeleteFramebuffers(1, &m_framebuffer);
        m_kept.Release();
        m_context->Detach();
    }
}

void TextureLoader::AwaitDrawn() {
    GLsync drawn = nullptr;
    std::uint64_t point = 0;
    {
        const DriverTurn driver;
        drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        point = m_kept.Keep();
    }
    if (AwaitFence(drawn))
        m_kept.Passed(point);
}

void TextureLoader::GenerateMipsOnce() {
    // The driver's code differs for a side that is a power of two and one that is not, and for the level made from
    // level 0 and those made from a lower one.
    constexpr int kLevels = 3;
    for (const int side : {4, 6}) {
        const std::size_t bytes = static_cast<std::size_t>(side) * side * sizeof(Color);
        const DriverTurn driver;
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kLevels - 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     m_zeros.First(bytes).data());
        GenerateLevelsKept(m_kept, kLevels);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Never seen by the device's context, so it is this thread's to delete.
        glDeleteTextures(1, &name);
    }
    AwaitDrawn();
}

void TextureLoader::Load(Texture& texture) {
    Texture::Storage& storage = texture.GetStorage();
    const std::scoped_lock lock(storage.mutex);
    Preload queued = Preload::Queued;
    if (!storage.preload.compare_exchange_strong(queued, Preload::Loading, std::memory_order_acq_rel))
        return;
    // What was let go of is deleted on the device's thread alone: the device's context binds and attaches objects
    // that this one never sees, and an object deleted here while attached there is never freed.
    storage.object.Create(ObjectKind::Texture, m_released);
    {
        const DriverTurn driver;
        glBindTexture(GL_TEXTURE_2D, storage.object.Name());
    }
    SendWrittenTexels(texture, /*isNew=*/true, m_zeros);
    // The lower levels too, so that the first draw that samples them has none to make.
    if (storage.mipsAreStale) {
        const DriverTurn driver;
        glBindTexture(GL_TEXTURE_2D, storage.object.Name());
        GenerateLevelsKept(m_kept, texture.LevelCount());
        glBindTexture(GL_TEXTURE_2D, 0);
        storage.mipsAreStale = false;
    }
    // The device's context may draw with the object once the texels are in it.
    AwaitDrawn();
    storage.preload.store(Preload::Ready, std::memory_order_release);
}

void TextureLoader::Load(DepthStencil& surface) {
    DepthStencil::Storage& storage = surface.GetStorage();
    const std::scoped_lock lock(storage.mutex);
    Preload queued = Preload::Queued;
    if (!storage.preload.compare_exchange_strong(queued, Preload::Loading, std::memory_order_acq_rel))
        return;
    storage.object.Create(ObjectKind::Renderbuffer, m_released);
    MakeDepthStencilStorage(surface);
    bool cleared = false;
    {
        // The system gives a new surface its pages as it is first written: here, and not in a frame.
        const DriverTurn driver;
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, storage.object.Name());
        cleared = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (cleared) {
            glClearDepth(kClearedDepth);
            glClearStencil(kClearedStencil);
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The device's context may draw with the surface once it is made.
    AwaitDrawn();
    if (cleared) {
        storage.uniformDepth = kClearedDepth;
        storage.uniformStencil = kClearedStencil;
    }
    storage.preload.store(Preload::Ready, std::memory_order_release);
}

}  // namespace gfx::gl
