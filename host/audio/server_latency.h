#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "host/zel/time.h"

struct pa_context;
struct pa_mainloop_api;
struct pa_sink_input_info;
struct pa_threaded_mainloop;
struct pa_time_event;
struct timeval;

namespace audio {

/// The mean of a sound server's answers of what it holds, over the last second or so: the answers come at any moment
/// of the server's requests, and the mean is what a frame waits there on average. One thread notes the answers; any
/// thread reads the mean.
class HeldMean {
public:
    void Note(zel::Duration held);
    /// A server that went away answers no more: its last answers no longer tell what it holds.
    void Forget();
    /// Nothing until the first answer, and after `Forget`.
    std::optional<zel::Duration> Held() const;

private:
    double m_mean = -1.0;  ///< In nanoseconds, on the noting thread; negative until the first answer.
    std::atomic<zel::Duration::rep> m_held = -1;
};

/// What the sound server holds of this process's stream as it plays: the stream's buffer and its sink's latency, by
/// the server's own account, asked over a connection of its own to the server that the audio library plays through.
/// The library gives no way to ask it. The process plays one stream.
class ServerLatency {
public:
    ServerLatency();
    ~ServerLatency();
    ServerLatency(const ServerLatency&) = delete;
    ServerLatency& operator=(const ServerLatency&) = delete;

    /// The mean of the server's latest answers, or nothing until it has answered. Any thread.
    std::optional<zel::Duration> Held() const;

private:
    /// The callbacks run on the connection's own thread.
    static void OnState(pa_context* context, void* self);
    static void OnTimer(pa_mainloop_api* api, pa_time_event* timer, const timeval* time, void* self);
    static void OnStream(pa_context* context, const pa_sink_input_info* stream, int last, void* self);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_time_event* m_timer = nullptr;
    std::string m_processId;  ///< As the server's streams give it.
    HeldMean m_held;          ///< Noted on the connection's thread.
};

}  // namespace audio
