#pragma once

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

// FFmpeg's objects with owners. Only for sources of the host layer and the tools.

namespace audio {

struct FfmpegDeleter {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(SwrContext* converter) const { swr_free(&converter); }
    void operator()(AVIOContext* io) const {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

template <typename Object>
using Owned = std::unique_ptr<Object, FfmpegDeleter>;

/// Failures are told by results; FFmpeg's own messages would only clutter the console.
inline void SilenceFfmpeg() {
    [[maybe_unused]] static const bool silenced = (av_log_set_level(AV_LOG_QUIET), true);
}

struct SampleShape {
    AVSampleFormat format;
    int channels;
    int sampleRate;
};

/// A converter between two shapes that still has to be given to swr_init; null when memory is short.
inline Owned<SwrContext> MakeConverter(const SampleShape& from, const SampleShape& to) {
    AVChannelLayout fromLayout;
    AVChannelLayout toLayout;
    av_channel_layout_default(&fromLayout, from.channels);
    av_channel_layout_default(&toLayout, to.channels);
    SwrContext* converter = nullptr;
    swr_alloc_set_opts2(&converter, &toLayout, to.format, to.sampleRate, &fromLayout, from.format, from.sampleRate, 0,
                        nullptr);
    return Owned<SwrContext>(converter);
}

}  // namespace audio
