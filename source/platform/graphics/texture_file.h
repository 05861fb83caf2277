#pragma once

// Loose picture files as textures: A8R8G8B8, one level, the picture's own size. Any thread may call. A file that is
// missing or no picture gives null, and it is the caller's to report.
//
// A picture may be read ahead of the frame that shows it, so that that frame costs no reading and no decoding: the
// next `CreateTextureFromFile` (or `CreateOpaqueTextureFromFile`, for one read ahead as opaque) of the same path
// takes it, waiting for it if it is still being read, and logs that it was read ahead; the one after that reads the
// file again.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host/gfx/types.h"

gfx::TexturePtr CreateTextureFromFile(std::string_view path);
/// Reads and decodes the file now, on a load thread, for the next `CreateTextureFromFile` of the same path.
void ReadTextureAhead(std::string_view path);
/// Forgets what `ReadTextureAhead` read and nobody took. What a `platform::TextureReadAhead` started is its own.
void DropTexturesReadAhead();

namespace platform {

/// X8R8G8B8: the picture's transparency is ignored.
gfx::TexturePtr CreateOpaqueTextureFromFile(std::string_view path);

enum class TextureAlpha { Kept, Ignored };

/// Reads one picture at a time on the background worker, for a later frame that shows it. Starting another, or
/// destroying this, forgets the one before unless it was taken. Main thread.
class TextureReadAhead {
public:
    TextureReadAhead();
    TextureReadAhead(const TextureReadAhead&) = delete;
    TextureReadAhead& operator=(const TextureReadAhead&) = delete;
    ~TextureReadAhead();

    /// Starts reading the file, unless it is the one read or being read already and not yet taken.
    void Start(std::string path, TextureAlpha alpha = TextureAlpha::Kept);
    /// Forgets what was started and not taken.
    void Drop();

    struct Picture;

private:
    std::shared_ptr<Picture> m_picture;
};

}  // namespace platform

gfx::TexturePtr CreateTextureFromMemory(std::span<const std::byte> file);
