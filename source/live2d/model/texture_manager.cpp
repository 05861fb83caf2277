/*
 * Loads pictures as mipmapped textures and lists them under ids until they are released. The mutex
 * guards the list and the id counter.
 */
#include "live2d/model/texture_manager.h"

#include <bit>

#include "host/gfx/image.h"
#include "host/gfx/texture.h"
#include "live2d/model/model_platform.h"

namespace {

gfx::TexturePtr MakeTexture(const gfx::Image& image) {
    // Rounds up to a power of two: 300 becomes 512, while 256 stays.
    const auto roundUp = [](int length) { return static_cast<int>(std::bit_ceil(static_cast<unsigned>(length))); };
    const int width = roundUp(image.width), height = roundUp(image.height);
    if (width == image.width && height == image.height)
        return gfx::Texture::FromImage(image, /*mipmaps=*/true);
    return gfx::Texture::FromImage(gfx::Resize(image, width, height), /*mipmaps=*/true);
}

}  // namespace

std::optional<LAppTextureManager::TextureInfo> LAppTextureManager::CreateTextureFromFile(const std::string& fileName) {
    const std::string file = LAppPlatform::LoadFile(fileName).value_or("");
    const auto image = gfx::DecodeImage({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
    const gfx::TexturePtr texture = image ? MakeTexture(*image) : nullptr;
    if (!texture) {
        LAppPlatform::Warn("Texture Load Error : %s", fileName.c_str());
        return std::nullopt;
    }
    // The lock is taken only after reading and decoding, so a slow file does not hold up other
    // threads.
    const std::scoped_lock lock(m_mutex);
    // The caller gets a copy of the entry, which stays valid when the list grows or shrinks.
    return m_textures.emplace_back(TextureInfo{++m_sequence, image->width, image->height, fileName, texture});
}

// An id that is not in the list changes nothing.
void LAppTextureManager::ReleaseTexture(std::uint64_t id) {
    const std::scoped_lock lock(m_mutex);
    std::erase_if(m_textures, [id](const TextureInfo& info) { return info.id == id; });
}

std::size_t LAppTextureManager::GetTextureCount() const {
    const std::scoped_lock lock(m_mutex);
    return m_textures.size();
}
