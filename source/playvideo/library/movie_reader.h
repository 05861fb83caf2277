#pragma once

#include <optional>
#include <string_view>

#include "host/gfx/types.h"
#include "host/zel/thread.h"
#include "platform/stop_watch.h"
#include "playvideo/player/source_reader.h"
#include "playvideo/result.h"

namespace WmvPlayLib {

/// Reads a movie on a thread of its own and writes each picture into a texture when its clock reaches it.
class CMovieReader {
public:
    /// The clock, which is read on either thread, gives milliseconds; without one it is the host's.
    explicit CMovieReader(StopWatch::Clock clock);
    ~CMovieReader();

    /// An empty slot receives a new texture; without a slot the pictures go nowhere.
    Video::Result Open(std::string_view path, gfx::TexturePtr* textureSlot);

    /// Returns once the picture of that moment is in the texture.
    Video::Result SeekTo(media::Time time);
    Video::Result PauseAt(media::Time time);
    void Pause();
    void Resume();

    media::Time GetSampleTime() const;
    float GetFrameRate() const;
    bool IsEnded() const;

private:
    void ReaderThread();
    bool Reposition(media::Time time);
    void ReadNextPicture();
    void DeliverUpTo(media::Time time);
    void OnSample(const media::Picture& picture);
    media::Time GetClockTime() const;

    gfx::TexturePtr m_texture;
    // The reader thread's own, once it runs.
    std::optional<MfVideoPlayer::SourceReader> m_reader;
    std::optional<media::Picture> m_nextPicture;

    /// Guards what follows.
    mutable zel::Mutex m_mutex;
    zel::Condition m_changed;
    StopWatch m_clock;
    /// Where in the movie the clock's 0 lies.
    media::Time m_clockOrigin = 0;
    media::Time m_sampleTime = 0;
    std::optional<media::Time> m_seekRequest;
    Video::Result m_statusResult = Video::kOk;
    bool m_ended = false;
    bool m_closing = false;

    zel::Thread m_thread;
};

}  // namespace WmvPlayLib
