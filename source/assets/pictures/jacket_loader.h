#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "assets/pictures/jacket_files.h"
#include "platform/graphics/texture_file.h"
#include "qz2d/textures/vem_texture.h"

/// For scenes that show one jacket: reads it at once and keeps it until it is released. Main thread only.
class CIndividualJacketLoader {
public:
    static CIndividualJacketLoader& GetInstance();

    /// Never null. Every music id below 1 shares the dummy of music 0.
    qz2d::VemTexturePtr GetJacket(int musicId, int chart, assets::JacketSize size);
    bool HasJacket(int musicId, int chart, assets::JacketSize size) const;
    /// Starts reading a jacket that is likely to be asked for soon on the background worker, so that the frame of
    /// GetJacket does not decode it. Only the last one asked for is kept.
    void ReadJacketAhead(int musicId, int chart, assets::JacketSize size);
    /// Whether a read ahead of the jacket waits for its GetJacket to take it.
    bool IsReadingAhead(int musicId, int chart, assets::JacketSize size) const;
    /// Takes the music id as it stands. Whoever still holds the jacket keeps it alive.
    void ReleaseJacket(int musicId, int chart, assets::JacketSize size);
    void ReleaseAll();

private:
    using Key = std::tuple<int, int, assets::JacketSize>;

    std::map<Key, qz2d::VemTexturePtr> m_jackets;
    /// The jackets held, by their files: keys whose charts fall back to one file share it until it is released.
    std::map<std::string, qz2d::VemTexturePtr::weak_type, std::less<>> m_byPath;
    platform::TextureReadAhead m_ahead;
    std::optional<Key> m_aheadKey;
};

/// The chart's file, else that of the next lower chart that has one, else the dummy. A file's first answer holds for
/// as long as the program runs. Any thread may call these.
std::string GetJacketPath(int musicId, int chart, assets::JacketSize size);
/// An empty file counts as missing.
bool FileExistsCached(std::string_view path);
/// Opaque; null when the file cannot be read.
gfx::TexturePtr LoadTextureFromFile(std::string_view path);
