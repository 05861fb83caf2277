#include "platform/graphics/texture_file.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "host/gfx/image.h"
#include "host/gfx/texture.h"
#include "platform/files.h"

namespace {

std::optional<gfx::Image> Decode(std::span<const std::byte> file) {
    return gfx::DecodeImage({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
}

gfx::TexturePtr ReadTexture(std::string_view path) {
    const WholeFileResult file = ReadWholeFile(path);
    return file ? CreateTextureFromMemory(file.data) : nullptr;
}

struct TexturesReadAhead {
    std::mutex lock;
    std::map<std::string, gfx::TexturePtr, std::less<>> byPath;
};

TexturesReadAhead& GetTexturesReadAhead() {
    static TexturesReadAhead textures;
    return textures;
}

}  // namespace

namespace platform {

gfx::TexturePtr CreateOpaqueTextureFromFile(std::string_view path) {
    const auto image = Decode(ReadWholeFile(path).data);
    gfx::TexturePtr texture =
        image ? gfx::Texture::Create({image->width, image->height, gfx::Format::X8R8G8B8}) : nullptr;
    if (texture)
        texture->Write(texture->Bounds(), std::as_bytes(std::span(image->pixels)));
    return texture;
}

}  // namespace platform

gfx::TexturePtr CreateTextureFromFile(std::string_view path) {
    TexturesReadAhead& ahead = GetTexturesReadAhead();
    {
        const std::lock_guard hold(ahead.lock);
        if (const auto found = ahead.byPath.find(path); found != ahead.byPath.end()) {
            gfx::TexturePtr texture = std::move(found->second);
            ahead.byPath.erase(found);
            return texture;
        }
    }
    return ReadTexture(path);
}

void ReadTextureAhead(std::string_view path) {
    gfx::TexturePtr texture = ReadTexture(path);
    TexturesReadAhead& ahead = GetTexturesReadAhead();
    const std::lock_guard hold(ahead.lock);
    ahead.byPath.insert_or_assign(std::string(path), std::move(texture));
}

void DropTexturesReadAhead() {
    TexturesReadAhead& ahead = GetTexturesReadAhead();
    const std::lock_guard hold(ahead.lock);
    ahead.byPath.clear();
}

gfx::TexturePtr CreateTextureFromMemory(std::span<const std::byte> file) {
    const auto image = Decode(file);
    return image ? gfx::Texture::FromImage(*image) : nullptr;
}
