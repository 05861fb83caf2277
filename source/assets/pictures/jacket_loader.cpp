/*
 * Loads jackets and shares them between the keys of music, chart and size that lead to the same
 * file. GetJacketPath settles on a file or the dummy picture, and GetJacket reads it unless a
 * texture from that path is still alive. The loader owns textures by key and only watches them by
 * path. Path and file answers are cached apart from the textures and outlast ReleaseAll.
 */
#include "assets/pictures/jacket_loader.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "gamedata/music/music_info_entry.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "platform/graphics/texture_file.h"
#include "qz2d/textures/missing_picture.h"

namespace {

/// Remembers answers for good. An answer is worked out without the lock.
template <class Key, class Answer>
class AnswerCache {
public:
    Answer Get(const Key& key, const auto& workOut) {
        std::unique_lock lock(m_mutex);
        if (const auto found = m_answers.find(key); found != m_answers.end())
            return found->second;
        lock.unlock();
        Answer answer = workOut();
        lock.lock();
        // Two threads may work out the same key at once. The first answer stored stays, and both
        // get that one.
        return m_answers.try_emplace(key, std::move(answer)).first->second;
    }

private:
    std::mutex m_mutex;
    std::map<Key, Answer> m_answers;
};

// A chart without its own file borrows from the next lower one: chart 2 tries the files numbered
// 3, 2 and 1, then takes the dummy.
std::string SearchJacketFile(const MusicInfoEntry& entry, int chart, assets::JacketSize size) {
    for (int lower = chart; lower >= 0; --lower)
        if (std::string path = assets::GetJacketFilePath(entry, lower, size); FileExistsCached(path))
            return path;
    zel_log_warning(assets::kJacketLogCategory, "Jacket file not found for mid=%d ng=%d type=%d", entry.id, chart,
                    static_cast<int>(size));
    return assets::GetDummyJacketPath(size);
}

qz2d::VemTexturePtr ReadJacket(std::string_view path) {
    return MakeVemTextureEx(LoadTextureFromFile(path));
}

}  // namespace

CIndividualJacketLoader& CIndividualJacketLoader::GetInstance() {
    static CIndividualJacketLoader loader;
    return loader;
}

qz2d::VemTexturePtr CIndividualJacketLoader::GetJacket(int musicId, int chart, assets::JacketSize size) {
    // Negative ids share the key of 0, as all of them show the dummy.
    const Key key{std::max(musicId, 0), chart, size};
    qz2d::VemTexturePtr& jacket = m_jackets[key];
    if (!jacket) {
        const std::string path = GetJacketPath(musicId, chart, size);
        // One read ahead is taken by the read of its path.
        if (m_aheadKey == key)
            m_aheadKey.reset();
        qz2d::VemTexturePtr::weak_type& read = m_byPath[path];
        // Charts 0 and 1 with one file between them get one texture: the second key finds it here
        // and reads nothing.
        jacket = read.lock();
        if (!jacket) {
            jacket = ReadJacket(path);
            read = jacket;
        }
        if (jacket->IsPlaceholder())
            qz2d::ReportMissingPicture(path);
    }
    return jacket;
}

bool CIndividualJacketLoader::HasJacket(int musicId, int chart, assets::JacketSize size) const {
    return m_jackets.contains({std::max(musicId, 0), chart, size});
}

void CIndividualJacketLoader::ReadJacketAhead(int musicId, int chart, assets::JacketSize size) {
    const Key key{std::max(musicId, 0), chart, size};
    // Nothing to do for a read already asked for or a jacket already held.
    if (m_aheadKey == key || m_jackets.contains(key))
        return;
    std::string path = GetJacketPath(musicId, chart, size);
    // A file that another key holds is shared by GetJacket, which would never take the read.
    if (const auto held = m_byPath.find(path); held != m_byPath.end() && !held->second.expired())
        return;
    // Set only once a read really starts, so IsReadingAhead stays false for a request that was
    // turned down. There is one key, and a newer read takes the place of the older.
    m_aheadKey = key;
    m_ahead.Start(std::move(path), platform::TextureAlpha::Ignored);
}

// Stays true after the file has been read, until GetJacket asks for this key or another read ahead
// replaces it.
bool CIndividualJacketLoader::IsReadingAhead(int musicId, int chart, assets::JacketSize size) const {
    return m_aheadKey == Key{std::max(musicId, 0), chart, size};
}

void CIndividualJacketLoader::ReleaseJacket(int musicId, int chart, assets::JacketSize size) {
    if (m_jackets.erase({musicId, chart, size}) != 0)
        m_byPath.erase(GetJacketPath(musicId, chart, size));
}

// Textures that callers still hold live on, but the next GetJacket reads its file anew, as the
// paths are forgotten too.
void CIndividualJacketLoader::ReleaseAll() {
    zel_log_misc(assets::kJacketLogCategory, "Releasing all jackets. count=%d", static_cast<int>(m_jackets.size()));
    m_jackets.clear();
    m_byPath.clear();
}

std::string GetJacketPath(int musicId, int chart, assets::JacketSize size) {
    static AnswerCache<std::tuple<int, int, assets::JacketSize>, std::string> paths;
    // Ids below 1 and the tutorial go straight to the dummy, without the warning for an unknown
    // music. The lookup runs before the cache on every call, so a masked jacket gives the dummy
    // whatever is cached.
    const MusicInfoEntry* entry =
        musicId >= 1 && musicId != gamedata::kTutorialMusicId ? assets::FindJacketMusic(musicId, chart, size) : nullptr;
    if (!entry)
        return assets::GetDummyJacketPath(size);
    return paths.Get({musicId, chart, size}, [&] { return SearchJacketFile(*entry, chart, size); });
}

bool FileExistsCached(std::string_view path) {
    static AnswerCache<std::string, bool> files;
    // Normalizing first lets different spellings of a path share one answer. The answer is kept,
    // so a file added after the first question still counts as missing.
    const auto normalized = zel_fs_normalize_path(path);
    return normalized && files.Get(*normalized, [&] { return assets::FileHasContent(*normalized); });
}

gfx::TexturePtr LoadTextureFromFile(std::string_view path) {
    return platform::CreateOpaqueTextureFromFile(path);
}
