#pragma once

#include <array>
#include <string_view>

#include "qz2d/layers/movie_clip.h"

namespace QZ2D {

/// Lends clip objects until the end of the frame.
class MovieClipPool {
public:
    static constexpr int kCapacity = 2048;

    /// The calling thread's pool. The main thread's is emptied once a frame. A load thread knows no frames, so
    /// it has a pool of its own that lasts as long as the thread.
    static MovieClipPool& Current();
    /// Makes the calling thread the main one.
    static void AdoptThread();

    /// Null when there is no such clip, or, with a warning, when the pool is full.
    CMovieClip* Get(const CMovieClip& parent, std::string_view path);
    CMovieClip* GetById(vem::ClipId id);
    void Reset();

    int UseCount() const { return m_useCount; }
    int HighWaterMark() const { return m_highWaterMark; }

private:
    bool HasRoom();
    CMovieClip* Lend(vem::ClipId id, std::string_view name, CFileData* owner);

    int m_useCount = 0;
    int m_highWaterMark = 0;
    std::array<CMovieClip, kCapacity> m_clips;
};

}  // namespace QZ2D
