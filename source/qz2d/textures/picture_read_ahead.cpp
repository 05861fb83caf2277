#include "qz2d/textures/picture_read_ahead.h"

#include <utility>

namespace qz2d {

void PictureReadAhead::Start(std::string path) {
    if (m_job && path == m_path)
        return;
    m_path = std::move(path);
    // The job fills a picture of its own, so that it may finish after this object has gone.
    m_picture = std::make_shared<VemTexturePtr>();
    m_job =
        GetBackgroundWorkerPool().Post([picture = m_picture, path = m_path, read = m_read] { *picture = read(path); });
}

VemTexturePtr PictureReadAhead::Take(const std::string& path) {
    const platform::BackgroundJob job = std::exchange(m_job, nullptr);
    if (!job || path != m_path)
        return m_read(path);
    job->Wait();
    return std::move(*m_picture);
}

}  // namespace qz2d
