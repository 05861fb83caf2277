#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/worker_pool.h"
#include "qz2d/textures/vem_texture.h"

namespace ThreadedTextureLoader {

using TextureKey = std::uint64_t;

/// Loads a picture file in the background once it has been asked for steadily for a while, so that what only scrolls
/// past never loads, and frees it a second after the last request. Asked for in the frame before, from one Update to
/// the next, it counts as asked for steadily however long that frame took: a frame that the machine held up keeps
/// what it shows. The main thread calls it.
class CDynamicTextureLoader {
public:
    explicit CDynamicTextureLoader(int requestDelayMs);
    virtual ~CDynamicTextureLoader();
    CDynamicTextureLoader(const CDynamicTextureLoader&) = delete;
    CDynamicTextureLoader& operator=(const CDynamicTextureLoader&) = delete;

    /// Null until it is loaded, and for a file that could not be read. Ask at least every 100 ms.
    qz2d::VemTexturePtr RequestTexture(TextureKey key);
    /// Reads the file on this thread if it must.
    qz2d::VemTexturePtr LoadTextureNow(TextureKey key);
    /// Once a frame: looks at a few entries and frees those that nobody wants any more.
    void Update();

protected:
    /// Empty when there is nothing to load.
    virtual std::string GetPath(TextureKey key) const = 0;

private:
    enum class State { Waiting, Loading, Loaded };

    struct Entry {
        State state = State::Waiting;
        std::int64_t notBefore = 0;
        std::int64_t expiry = 0;
        /// The count of Updates when it was last asked for.
        std::uint64_t askedInUpdate = 0;
        qz2d::VemTexturePtr texture;  ///< Null in a loaded entry: the file could not be read.
    };

    /// Asked for between the last two Updates: in the frame before, however long it took.
    bool WasAskedInTheFrameBefore(const Entry& entry) const { return entry.askedInUpdate + 1 == m_updates; }

    Entry& FindOrAdd(TextureKey key, std::int64_t now);
    Entry* FindLoading(TextureKey key);
    void PostLoad(TextureKey key, std::string path);
    void RunLoad(TextureKey key, const std::string& path);

    const int m_requestDelayMs;
    zel::Mutex m_mutex;
    std::int64_t m_lastLoadStart = 0;
    std::uint64_t m_updates = 0;
    std::unordered_map<TextureKey, Entry> m_entries;
    /// The requested keys in turn, from m_nextRequest round to the one before it: a ring that keeps its room, so that
    /// looking at the entries allocates nothing.
    std::vector<TextureKey> m_requestQueue;
    std::size_t m_nextRequest = 0;
    std::shared_ptr<ZelX::Threading::ZelBackgroundWorkerThreadPool> m_worker;
    platform::BackgroundJob m_lastJob;
};

/// The same, with a thumbnail out of the loaded packages to show meanwhile, or else plain white.
class CDynamicTextureLoaderWithPreloadedThumbnails : public CDynamicTextureLoader {
public:
    using CDynamicTextureLoader::CDynamicTextureLoader;

    /// What to show in this frame.
    VEM_BITMAP_INFO GetBitmapInfo(TextureKey key);
    /// The full picture at once, or the placeholder.
    TextureAndBitmapInfo GetTextureAndBitmapInfo(TextureKey key);

protected:
    /// Asked once for each key.
    virtual std::string GetThumbnailName(TextureKey key) const = 0;

private:
    const std::string& RememberThumbnailName(TextureKey key);

    std::mutex m_thumbnailMutex;
    std::unordered_map<TextureKey, std::string> m_thumbnailNames;
    const qz2d::VemTexturePtr m_placeholder = MakeVemTextureEx(nullptr);
};

}  // namespace ThreadedTextureLoader
