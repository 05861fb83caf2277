#include "platform/graphics/texture_file.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "host/gfx/image.h"
#include "host/gfx/texture.h"
#include "host/zel/log.h"
#include "platform/files.h"
#include "platform/worker_pool.h"

struct platform::TextureReadAhead::Picture {
    std::string path;
    platform::TextureAlpha alpha = platform::TextureAlpha::Kept;
    /// Null when the picture was read on the thread that asked for it.
    platform::BackgroundJob job;
    /// Written by the job, read once it is done.
    gfx::TexturePtr texture;
};

namespace {

using platform::TextureAlpha;
using Picture = platform::TextureReadAhead::Picture;

constexpr std::size_t kAlphaCount = 2;
constexpr const char* kLogCategory = "picture";

std::optional<gfx::Image> Decode(std::span<const std::byte> file) {
    return gfx::DecodeImage({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
}

gfx::TexturePtr ReadTexture(std::string_view path, TextureAlpha alpha) {
    const WholeFileResult file = ReadWholeFile(path);
    if (!file)
        return nullptr;
    if (alpha == TextureAlpha::Kept)
        return CreateTextureFromMemory(file.data);
    const auto image = Decode(file.data);
    gfx::TexturePtr texture =
        image ? gfx::Texture::Create({image->width, image->height, gfx::Format::X8R8G8B8}) : nullptr;
    if (texture)
        texture->Write(texture->Bounds(), std::as_bytes(std::span(image->pixels)));
    return texture;
}

/// The pictures read ahead and not yet taken, by alpha and path.
class PicturesReadAhead {
public:
    void Put(std::shared_ptr<Picture> picture) {
        const std::lock_guard hold(m_lock);
        Of(picture->alpha).insert_or_assign(picture->path, std::move(picture));
    }

    std::shared_ptr<Picture> Take(std::string_view path, TextureAlpha alpha) {
        const std::lock_guard hold(m_lock);
        auto& pictures = Of(alpha);
        const auto found = pictures.find(path);
        if (found == pictures.end())
            return nullptr;
        std::shared_ptr<Picture> picture = std::move(found->second);
        pictures.erase(found);
        return picture;
    }

    bool Holds(const Picture& picture) {
        const std::lock_guard hold(m_lock);
        auto& pictures = Of(picture.alpha);
        const auto found = pictures.find(picture.path);
        return found != pictures.end() && found->second.get() == &picture;
    }

    void Forget(const Picture& picture) {
        const std::lock_guard hold(m_lock);
        auto& pictures = Of(picture.alpha);
        if (const auto found = pictures.find(picture.path); found != pictures.end() && found->second.get() == &picture)
            pictures.erase(found);
    }

    /// Those read on the thread that asked: a started one belongs to its `TextureReadAhead`.
    void ForgetReadOnTheSpot() {
        const std::lock_guard hold(m_lock);
        for (auto& pictures : m_byAlpha)
            std::erase_if(pictures, [](const auto& entry) { return !entry.second->job; });
    }

private:
    using ByPath = std::map<std::string, std::shared_ptr<Picture>, std::less<>>;

    ByPath& Of(TextureAlpha alpha) { return m_byAlpha[static_cast<std::size_t>(alpha)]; }

    std::mutex m_lock;
    std::array<ByPath, kAlphaCount> m_byAlpha;
};

PicturesReadAhead& GetPicturesReadAhead() {
    // Never taken down: a loader kept for the program's life forgets its picture as the program ends, after the
    // statics made later than it are gone.
    static PicturesReadAhead* const pictures = new PicturesReadAhead;
    return *pictures;
}

gfx::TexturePtr TakeOrReadTexture(std::string_view path, TextureAlpha alpha) {
    const std::shared_ptr<Picture> picture = GetPicturesReadAhead().Take(path, alpha);
    if (!picture)
        return ReadTexture(path, alpha);
    zel_log_misc(kLogCategory, "%.*s was read ahead", static_cast<int>(path.size()), path.data());
    if (picture->job)
        picture->job->Wait();
    return std::move(picture->texture);
}

}  // namespace

namespace platform {

gfx::TexturePtr CreateOpaqueTextureFromFile(std::string_view path) {
    return TakeOrReadTexture(path, TextureAlpha::Ignored);
}

TextureReadAhead::TextureReadAhead() = default;

TextureReadAhead::~TextureReadAhead() {
    Drop();
}

void TextureReadAhead::Start(std::string path, TextureAlpha alpha) {
    PicturesReadAhead& pictures = GetPicturesReadAhead();
    if (m_picture && m_picture->path == path && m_picture->alpha == alpha && pictures.Holds(*m_picture))
        return;
    Drop();
    // The job fills a picture of its own, so that it may finish after this object has gone. It holds the picture
    // only while it reads it, as the picture holds the job: a picture dropped before its turn is not read.
    m_picture = std::make_shared<Picture>(Picture{std::move(path), alpha, nullptr, nullptr});
    m_picture->job = GetBackgroundWorkerPool().Post([weak = std::weak_ptr(m_picture)] {
        if (const std::shared_ptr<Picture> picture = weak.lock())
            picture->texture = ReadTexture(picture->path, picture->alpha);
    });
    pictures.Put(m_picture);
}

void TextureReadAhead::Drop() {
    if (m_picture)
        GetPicturesReadAhead().Forget(*m_picture);
    m_picture.reset();
}

}  // namespace platform

gfx::TexturePtr CreateTextureFromFile(std::string_view path) {
    return TakeOrReadTexture(path, TextureAlpha::Kept);
}

void ReadTextureAhead(std::string_view path) {
    GetPicturesReadAhead().Put(std::make_shared<Picture>(
        Picture{std::string(path), TextureAlpha::Kept, nullptr, ReadTexture(path, TextureAlpha::Kept)}));
}

void DropTexturesReadAhead() {
    GetPicturesReadAhead().ForgetReadOnTheSpot();
}

gfx::TexturePtr CreateTextureFromMemory(std::span<const std::byte> file) {
    const auto image = Decode(file);
    return image ? gfx::Texture::FromImage(*image) : nullptr;
}
