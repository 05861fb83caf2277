#include "host/audio/server_latency.h"

#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <string_view>

namespace audio {
namespace {

constexpr const char* kClientName = "Quillmarrow latency";
/// Often enough to follow the server's buffer, which steps by a quarter of what it was asked to hold between its
/// requests, over the smoothing below. Each answer costs the client library dozens of allocations on this thread; one
/// for the game's stream alone would carry the same figures and properties.
constexpr pa_usec_t kAskEveryMicroseconds = 200'000;
/// Of each answer, its weight in the mean, which so spans the last second or so of answers.
constexpr double kSmoothing = 1.0 / 4;

void AskAgainLater(pa_context* context, pa_time_event* timer) {
    pa_context_rttime_restart(context, timer, pa_rtclock_now() + kAskEveryMicroseconds);
}

}  // namespace

void HeldMean::Note(zel::Duration held) {
    const auto nanoseconds = static_cast<double>(held.count());
    m_mean = m_mean < 0.0 ? nanoseconds : m_mean + (nanoseconds - m_mean) * kSmoothing;
    m_held = std::llround(m_mean);
}

void HeldMean::Forget() {
    m_mean = -1.0;
    m_held = -1;
}

std::optional<zel::Duration> HeldMean::Held() const {
    const zel::Duration::rep held = m_held;
    return held < 0 ? std::nullopt : std::optional(zel::Duration(held));
}

ServerLatency::ServerLatency() : m_processId(std::to_string(getpid())) {
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), kClientName);
    if (!m_context)
        return;
    pa_context_set_state_callback(m_context, &ServerLatency::OnState, this);
    // The server named by the environment, as the audio library finds it; none is started for this.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return;
    pa_threaded_mainloop_set_name(m_loop, "server latency");
    pa_threaded_mainloop_start(m_loop);
}

ServerLatency::~ServerLatency() {
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_context) {
        if (m_timer)
            pa_threaded_mainloop_get_api(m_loop)->time_free(m_timer);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

std::optional<zel::Duration> ServerLatency::Held() const {
    return m_held.Held();
}

void ServerLatency::OnState(pa_context* context, void* self) {
    auto& latency = *static_cast<ServerLatency*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY && !latency.m_timer)
        latency.m_timer = pa_context_rttime_new(context, pa_rtclock_now(), &ServerLatency::OnTimer, self);
    if (!PA_CONTEXT_IS_GOOD(state))
        latency.m_held.Forget();
}

void ServerLatency::OnTimer(pa_mainloop_api*, pa_time_event* timer, const timeval*, void* self) {
    auto& latency = *static_cast<ServerLatency*>(self);
    if (pa_operation* asked = pa_context_get_sink_input_info_list(latency.m_context, &ServerLatency::OnStream, self))
        pa_operation_unref(asked);
    AskAgainLater(latency.m_context, timer);
}

void ServerLatency::OnStream(pa_context*, const pa_sink_input_info* stream, int last, void* self) {
    auto& latency = *static_cast<ServerLatency*>(self);
    if (last || !stream)
        return;
    const char* process = pa_proplist_gets(stream->proplist, PA_PROP_APPLICATION_PROCESS_ID);
    if (process && process == std::string_view(latency.m_processId))
        latency.m_held.Note(std::chrono::microseconds(stream->buffer_usec + stream->sink_usec));
}

}  // namespace audio
