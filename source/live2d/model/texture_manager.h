#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/gfx/types.h"

/// The models' textures. Any thread may call.
class LAppTextureManager {
public:
    struct TextureInfo {
        std::uint64_t id = 0;  ///< From 1, and never used again.
        int width = 0;         ///< Of the picture; the texture is rounded up to powers of two.
        int height = 0;
        std::string fileName;
        gfx::TexturePtr texture;
    };

    std::optional<TextureInfo> CreateTextureFromFile(const std::string& fileName);
    void ReleaseTexture(std::uint64_t id);
    std::size_t GetTextureCount() const;

private:
    mutable std::mutex m_mutex;
    std::vector<TextureInfo> m_textures;
    std::uint64_t m_sequence = 0;
};
