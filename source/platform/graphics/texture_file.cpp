#include "platform/graphics/texture_file.h"

#include <cstdint>

#include "host/gfx/image.h"
#include "host/gfx/texture.h"
#include "platform/files.h"

gfx::TexturePtr CreateTextureFromFile(std::string_view path) {
    const WholeFileResult file = ReadWholeFile(path);
    return file ? CreateTextureFromMemory(file.data) : nullptr;
}

gfx::TexturePtr CreateTextureFromMemory(std::span<const std::byte> file) {
    const auto image = gfx::DecodeImage({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
    return image ? gfx::Texture::FromImage(*image) : nullptr;
}
