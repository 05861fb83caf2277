#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "host/gfx/types.h"
#include "platform/stop_watch.h"
#include "playvideo/result.h"

namespace WmvPlayLib {
class CMovieReader;
}

/// Plays a movie straight from its file into the caller's texture, with pausing and seeking and on any clock.
/// Without an open movie the operations answer Video::kErrorUnexpected.
class CVideoLibraryImpl {
public:
    CVideoLibraryImpl();
    ~CVideoLibraryImpl();

    /// Leaves the movie paused at its first frame. The slot holds a dynamic X8R8G8B8 texture or receives one; it may be
    /// null. The clock gives milliseconds.
    Video::Result Open(gfx::TexturePtr* textureSlot, std::string_view path, StopWatch::Clock clock = {});
    void Close();

    Video::Result Play();
    Video::Result Pause();
    /// Pauses at the beginning.
    Video::Result Stop();
    /// Stays playing or paused.
    Video::Result Seek(double milliseconds);

    /// The time of the picture in the texture, in milliseconds.
    std::optional<double> GetPosition() const;
    /// -1 without a movie.
    float GetFrameRate() const;
    /// Also without a movie.
    bool IsEnded() const;

private:
    std::unique_ptr<WmvPlayLib::CMovieReader> m_reader;
    bool m_playing = false;
};
