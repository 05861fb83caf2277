/*
 * Moves a requested key's entry from waiting through loading to loaded and frees it when requests
 * stop. RequestTexture posts a read to the shared worker once a key has been wanted long enough,
 * RunLoad stores the result, and LoadTextureNow reads on the calling thread instead. Update checks
 * a few entries per call. One mutex guards the entries and their ring, and the worker lets go of
 * it while it reads. The derived class fills the wait with a thumbnail or placeholder.
 */
#include "qz2d/textures/dynamic_texture_loader.h"

#include <algorithm>
#include <utility>

#include "host/zel/log.h"
#include "platform/graphics/texture_file.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/textures/missing_picture.h"

using ZelX::Threading::ZelBackgroundWorkerThreadPool;

namespace ThreadedTextureLoader {
namespace {

constexpr int kHoldTimeMs = 100;
constexpr int kKeepAliveMs = 1000;
constexpr int kPauseAfterLoadMs = 20;
constexpr std::size_t kKeysPerUpdate = 5;
/// Keys that a screen asks for at once.
constexpr std::size_t kRoomForRequests = 64;

/// The one worker of all loaders. It ends with the last of them.
std::shared_ptr<ZelBackgroundWorkerThreadPool> ShareWorker() {
    static std::weak_ptr<ZelBackgroundWorkerThreadPool> shared;
    auto worker = shared.lock();
    if (!worker)
        shared = worker = std::make_shared<ZelBackgroundWorkerThreadPool>();
    return worker;
}

qz2d::VemTexturePtr LoadPicture(const std::string& path) {
    zel_log_misc("TexLoader", "Loading %s...", path.c_str());
    if (gfx::TexturePtr texture = CreateTextureFromFile(path))
        return MakeVemTextureEx(std::move(texture));
    qz2d::ReportMissingPicture(path);
    return nullptr;
}

}  // namespace

CDynamicTextureLoader::CDynamicTextureLoader(int requestDelayMs) : m_requestDelayMs(requestDelayMs) {
    m_requestQueue.reserve(kRoomForRequests);
}

CDynamicTextureLoader::~CDynamicTextureLoader() {
    {
        const std::scoped_lock lock(m_mutex);
        // Posted jobs hold a pointer to this loader, so none may outlive it. With the entries
        // gone, those not yet started return without reading; waiting for the last job is enough
        // as long as the worker runs them in order.
        m_entries.clear();
    }
    if (m_lastJob)
        m_lastJob->Wait();
}

CDynamicTextureLoader::Entry& CDynamicTextureLoader::FindOrAdd(TextureKey key, std::int64_t now) {
    // With a delay of 200, a key first asked for at 1000 gets notBefore 1200 and expiry 1100.
    // Requests at 1090 and 1180 move expiry to 1190 and 1280, and one at 1210 can start the load.
    const auto [found, added] = m_entries.try_emplace(
        key, Entry{.notBefore = now + m_requestDelayMs, .expiry = now + kHoldTimeMs, .askedInUpdate = m_updates});
    if (added) {
        // Last in turn: just before the next.
        m_requestQueue.insert(m_requestQueue.begin() + static_cast<std::ptrdiff_t>(m_nextRequest), key);
        // With A B C and B next, X makes A X B C; this step keeps B next and X last.
        ++m_nextRequest;
    }
    return found->second;
}

CDynamicTextureLoader::Entry* CDynamicTextureLoader::FindLoading(TextureKey key) {
    const auto found = m_entries.find(key);
    return found != m_entries.end() && found->second.state == State::Loading ? &found->second : nullptr;
}

qz2d::VemTexturePtr CDynamicTextureLoader::RequestTexture(TextureKey key) {
    const std::int64_t now = zel_time_tick_msec();
    const std::scoped_lock lock(m_mutex);
    Entry& entry = FindOrAdd(key, now);
    // Must be read before the next line, which would make it false.
    const bool steady = WasAskedInTheFrameBefore(entry);
    entry.askedInUpdate = m_updates;
    if (entry.state != State::Waiting) {
        entry.expiry = now + kKeepAliveMs;
        return entry.texture;
    }
    if (now >= entry.expiry && !steady) {
        m_entries.erase(key);
    } else if (now == m_lastLoadStart || now < entry.notBefore) {
        entry.expiry = now + kHoldTimeMs;
    } else {
        m_lastLoadStart = now;
        entry.state = State::Loading;
        entry.expiry = now + kKeepAliveMs;
        PostLoad(key, GetPath(key));
    }
    return nullptr;
}

void CDynamicTextureLoader::PostLoad(TextureKey key, std::string path) {
    // The entry stays Loading with no texture, so later requests return null without asking for
    // the path again.
    if (path.empty())
        return;
    if (!m_worker)
        m_worker = ShareWorker();
    m_lastJob = m_worker->Post([this, key, path = std::move(path)] { RunLoad(key, path); });
}

void CDynamicTextureLoader::RunLoad(TextureKey key, const std::string& path) {
    std::unique_lock lock(m_mutex);
    if (!FindLoading(key))
        return;
    lock.unlock();
    qz2d::VemTexturePtr texture = LoadPicture(path);
    lock.lock();
    // Looked up again, since the entry may have been freed, or loaded by LoadTextureNow, while the
    // lock was open.
    if (Entry* entry = FindLoading(key)) {
        // Set even for a null texture, so an unreadable file is not tried again while its entry
        // lives.
        entry->state = State::Loaded;
        entry->texture = std::move(texture);
    }
    lock.unlock();
    zel_thread_sleep(kPauseAfterLoadMs);
}

qz2d::VemTexturePtr CDynamicTextureLoader::LoadTextureNow(TextureKey key) {
    const std::int64_t now = zel_time_tick_msec();
    const std::scoped_lock lock(m_mutex);
    Entry& entry = FindOrAdd(key, now);
    entry.expiry = now + kKeepAliveMs;
    entry.askedInUpdate = m_updates;
    if (entry.state != State::Loaded) {
        if (const std::string path = GetPath(key); !path.empty()) {
            entry.texture = LoadPicture(path);
            entry.state = State::Loaded;
        }
    }
    return entry.texture;
}

void CDynamicTextureLoader::Update() {
    const std::scoped_lock lock(m_mutex);
    const std::int64_t now = zel_time_tick_msec();
    ++m_updates;
    // Each step removes at most one key and there are no more steps than keys, so the ring is
    // never empty inside the loop.
    for (std::size_t left = std::min(m_requestQueue.size(), kKeysPerUpdate); left > 0; --left) {
        if (m_nextRequest >= m_requestQueue.size())
            m_nextRequest = 0;
        const auto next = m_requestQueue.begin() + static_cast<std::ptrdiff_t>(m_nextRequest);
        const auto found = m_entries.find(*next);
        if (found != m_entries.end() && (now < found->second.expiry || WasAskedInTheFrameBefore(found->second))) {
            ++m_nextRequest;
        } else {
            // The next key slides into this place, so m_nextRequest stays. The entry goes first,
            // because its key is read from the ring.
            m_entries.erase(*next);
            m_requestQueue.erase(next);
        }
    }
}

const std::string& CDynamicTextureLoaderWithPreloadedThumbnails::RememberThumbnailName(TextureKey key) {
    const std::scoped_lock lock(m_thumbnailMutex);
    const auto [found, added] = m_thumbnailNames.try_emplace(key);
    if (added)
        found->second = GetThumbnailName(key);
    // The reference outlives the lock: names are never removed, and an unordered_map does not move
    // its elements when it grows.
    return found->second;
}

VEM_BITMAP_INFO CDynamicTextureLoaderWithPreloadedThumbnails::GetBitmapInfo(TextureKey key) {
    if (const qz2d::VemTexturePtr texture = RequestTexture(key))
        return texture->GetBitmapInfo();
    const std::string& name = RememberThumbnailName(key);
    const QZ2D::CFileData* package = QZ2D::FindTexture(name);
    const VEM_BITMAP_INFO thumbnail = package ? package->GetBitmapInfo(name) : VEM_BITMAP_INFO{};
    return thumbnail.id > 0 ? thumbnail : m_placeholder->GetBitmapInfo();
}

TextureAndBitmapInfo CDynamicTextureLoaderWithPreloadedThumbnails::GetTextureAndBitmapInfo(TextureKey key) {
    qz2d::VemTexturePtr texture = LoadTextureNow(key);
    if (!texture)
        texture = m_placeholder;
    return {texture, texture->GetBitmapInfo()};
}

}  // namespace ThreadedTextureLoader
