/*
 * Passes movie control to one reader and converts between its time units and milliseconds. Open
 * makes the reader; while there is none, the other calls answer an error, nothing, -1 or ended.
 * Seek goes by the playing flag, which Play, Pause and Stop keep, to choose between playing on and
 * holding still.
 */
#include "playvideo/library/video_library.h"

#include <algorithm>

#include "playvideo/library/movie_reader.h"

using Video::kErrorUnexpected;
using Video::Result;

CVideoLibraryImpl::CVideoLibraryImpl() = default;
CVideoLibraryImpl::~CVideoLibraryImpl() = default;

Result CVideoLibraryImpl::Open(gfx::TexturePtr* textureSlot, std::string_view path, StopWatch::Clock clock) {
    Close();
    m_reader = std::make_unique<WmvPlayLib::CMovieReader>(std::move(clock));
    Result result = m_reader->Open(path, textureSlot);
    // Stop clears the playing flag, so its seek to 0 goes through PauseAt. If that fails, the
    // reader is dropped as after a failed Open.
    if (result >= 0)
        result = Stop();
    if (result < 0)
        Close();
    return result;
}

void CVideoLibraryImpl::Close() {
    m_reader.reset();
}

Result CVideoLibraryImpl::Play() {
    if (!m_reader)
        return kErrorUnexpected;
    m_reader->Resume();
    m_playing = true;
    return Video::kOk;
}

Result CVideoLibraryImpl::Pause() {
    if (!m_reader)
        return kErrorUnexpected;
    m_reader->Pause();
    m_playing = false;
    return Video::kOk;
}

Result CVideoLibraryImpl::Stop() {
    m_playing = false;
    return Seek(0);
}

Result CVideoLibraryImpl::Seek(double milliseconds) {
    if (!m_reader)
        return kErrorUnexpected;
    // Times before the beginning become 0: -250 seeks to 0, while 1500 becomes 1500 *
    // kMillisecond.
    const auto time = static_cast<media::Time>(std::max(0.0, milliseconds) * media::kMillisecond);
    return m_playing ? m_reader->SeekTo(time) : m_reader->PauseAt(time);
}

std::optional<double> CVideoLibraryImpl::GetPosition() const {
    if (!m_reader)
        return std::nullopt;
    return static_cast<double>(m_reader->GetSampleTime()) / media::kMillisecond;
}

float CVideoLibraryImpl::GetFrameRate() const {
    return m_reader ? m_reader->GetFrameRate() : -1.0f;
}

bool CVideoLibraryImpl::IsEnded() const {
    return !m_reader || m_reader->IsEnded();
}
