#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/worker_pool.h"
#include "qz2d/textures/vem_texture.h"

namespace qz2d {

/// Reads one picture file on the background worker before the frame that shows it, so that a large picture costs
/// that frame no decoding. Main thread.
class PictureReadAhead {
public:
    /// Reads a picture, on the worker and on the spot alike. Any thread.
    using Reader = VemTexturePtr (*)(std::string_view path);

    explicit PictureReadAhead(Reader read = &MakeVemTextureFromImage) : m_read(read) {}

    /// Starts reading the file, unless it is the one read or being read already.
    void Start(std::string path);
    /// The path's picture: the one read ahead, waited for if it is not done yet, or else read on this thread. What
    /// cannot be read is a placeholder. The next Take reads again unless Start comes first.
    VemTexturePtr Take(const std::string& path);

private:
    Reader m_read;
    std::string m_path;
    std::shared_ptr<VemTexturePtr> m_picture;
    platform::BackgroundJob m_job;
};

}  // namespace qz2d
