#include "platform/graphics/texture_file.h"

#include <cstdint>

#include "host/gfx/image.h"
#include "host/gfx/texture.h"
#include "platform/files.h"

namespace {

std::optional<gfx::Image> Decode(std::span<const std::byte> file) {
    return gfx::DecodeImage({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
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
    const WholeFileResult file = ReadWholeFile(path);
    return file ? CreateTextureFromMemory(file.data) : nullptr;
}

gfx::TexturePtr CreateTextureFromMemory(std::span<const std::byte> file) {
    const auto image = Decode(file);
    return image ? gfx::Texture::FromImage(*image) : nullptr;
}
