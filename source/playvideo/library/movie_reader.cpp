/*
 * Plays a movie into a texture by reading one picture ahead and delivering it when the clock
 * reaches its time. Callers change the clock and m_seekRequest under m_mutex; once started,
 * ReaderThread does the reading and converting and answers the request. Open must come first, then
 * PauseAt or SeekTo, since no picture is read before a seek and a clock started without one makes
 * the reader report the end at once.
 */
#include "playvideo/library/movie_reader.h"

#include <utility>

#include "host/gfx/texture.h"
#include "host/zel/log.h"
#include "playvideo/codec/color_conversion.h"
#include "playvideo/library/zel_stream.h"

namespace WmvPlayLib {
namespace {

using namespace std::chrono_literals;

constexpr const char* kCategory = "video";
constexpr auto kStatusTimeLimit = 60'000ms;
constexpr auto kClockPollInterval = 2ms;

}  // namespace

CMovieReader::CMovieReader(StopWatch::Clock clock) : m_clock(clock ? StopWatch(std::move(clock)) : StopWatch()) {}

// m_thread is declared last and so destroyed first, while the mutex, condition and reader that it
// uses still exist.
CMovieReader::~CMovieReader() {
    const std::scoped_lock lock(m_mutex);
    m_closing = true;
    m_changed.NotifyAll();
}

Video::Result CMovieReader::Open(std::string_view path, gfx::TexturePtr* textureSlot) {
    auto stream = CZelStream::Open(path);
    if (!stream)
        return Video::kErrorFail;
    if (!m_reader.emplace(std::move(stream)).EnableDecoding()) {
        zel_log_warning(kCategory, "not found desired media type: VIDEO RGB32");
        return Video::kErrorFail;
    }
    if (textureSlot) {
        const media::VideoInfo& info = m_reader->GetInfo();
        if (!*textureSlot)
            *textureSlot = gfx::Texture::Create({info.width, info.height, gfx::Format::X8R8G8B8, gfx::Usage::Dynamic});
        m_texture = *textureSlot;
        if (!m_texture || m_texture->Desc().format != gfx::Format::X8R8G8B8) {
            zel_log_warning(kCategory, "failed SetMediaType");
            return Video::kErrorFail;
        }
    }
    m_thread = zel::Thread("MovieReader", [this] { ReaderThread(); });
    return m_thread.Joinable() ? Video::kOk : Video::kErrorFail;
}

Video::Result CMovieReader::PauseAt(media::Time time) {
    std::unique_lock lock(m_mutex);
    m_clock.Reset();
    m_clockOrigin = time;
    m_seekRequest = time;
    m_changed.NotifyAll();
    // The reader clears the request once the seek has been carried out or has failed, and leaves
    // the outcome in m_statusResult.
    return m_changed.Wait(
               lock, [this] { return !m_seekRequest; }, kStatusTimeLimit)
               ? m_statusResult
               : Video::kErrorTimeOut;
}

Video::Result CMovieReader::SeekTo(media::Time time) {
    const Video::Result result = PauseAt(time);
    if (result >= 0)
        Resume();
    return result;
}

void CMovieReader::Pause() {
    const std::scoped_lock lock(m_mutex);
    m_clock.Stop();
}

void CMovieReader::Resume() {
    const std::scoped_lock lock(m_mutex);
    m_clock.Start();
    // With the clock stopped the reader sleeps without a time limit, so it has to be woken.
    m_changed.NotifyAll();
}

media::Time CMovieReader::GetSampleTime() const {
    const std::scoped_lock lock(m_mutex);
    return m_sampleTime;
}

float CMovieReader::GetFrameRate() const {
    const media::Time frameDuration = m_reader->GetInfo().frameDuration;
    return frameDuration > 0 ? static_cast<float>(media::kSecond) / static_cast<float>(frameDuration) : 0.0f;
}

bool CMovieReader::IsEnded() const {
    const std::scoped_lock lock(m_mutex);
    return m_ended;
}

media::Time CMovieReader::GetClockTime() const {
    // Called with m_mutex held. An origin of 5 s and 250 ms on the clock give 5.25 s.
    return m_clockOrigin + static_cast<media::Time>(m_clock.GetElapsed() * media::kMillisecond);
}

void CMovieReader::ReaderThread() {
    std::unique_lock lock(m_mutex);
    const auto hasRequest = [this] { return m_closing || m_seekRequest; };
    while (true) {
        m_changed.Wait(lock, [&] { return hasRequest() || (m_clock.IsRunning() && !m_ended); });
        if (m_closing)
            return;
        const std::optional<media::Time> seek = m_seekRequest;
        const media::Time time = GetClockTime();
        // Reading and converting run unlocked, so callers are not held up and OnSample can take
        // the mutex itself.
        lock.unlock();
        const bool isPlaced = !seek || Reposition(*seek);
        if (isPlaced)
            DeliverUpTo(time);
        lock.lock();
        // The end is reported as soon as the last picture is delivered, not when its duration is
        // over; a failed read or seek counts as the end too.
        m_ended = !m_nextPicture;
        // A seek to another time that came in meanwhile stays for the next pass, and its caller
        // goes on waiting.
        if (seek && m_seekRequest == seek) {
            m_statusResult = isPlaced ? Video::kOk : Video::kErrorFail;
            m_seekRequest.reset();
            m_changed.NotifyAll();
        }
        m_changed.Wait(lock, hasRequest, kClockPollInterval);
    }
}

bool CMovieReader::Reposition(media::Time time) {
    m_nextPicture.reset();
    if (m_reader->Seek(time))
        ReadNextPicture();
    return m_nextPicture.has_value();
}

void CMovieReader::ReadNextPicture() {
    if (m_reader->ReadPicture(m_nextPicture.emplace()) != media::ReadStatus::Ok)
        m_nextPicture.reset();
}

void CMovieReader::DeliverUpTo(media::Time time) {
    std::optional<media::Picture> due;
    while (m_nextPicture && m_nextPicture->time <= time) {
        // Late pictures are skipped: with 40, 80 and 120 ms ahead and the clock at 100, only 80 is
        // delivered and 120 waits. The moved-from optional still has a value until ReadNextPicture
        // replaces it.
        due = std::move(m_nextPicture);
        ReadNextPicture();
    }
    if (due)
        OnSample(*due);
}

void CMovieReader::OnSample(const media::Picture& picture) {
    if (const gfx::TextureLock texels = m_texture ? m_texture->Lock() : gfx::TextureLock()) {
        const auto matrix =
            m_reader->GetInfo().hasBt709Primaries ? Video::ColorMatrix::Bt709 : Video::ColorMatrix::Bt601;
        Video::ConvertNv12ToBgra({texels.Bytes().data(), texels.Pitch(), m_texture->Width(), m_texture->Height()},
                                 picture, matrix);
    }
    // The time is published only after the texture is written and unlocked, and also when there is
    // no texture.
    const std::scoped_lock lock(m_mutex);
    m_sampleTime = picture.time;
}

}  // namespace WmvPlayLib
