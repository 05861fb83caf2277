/*
 * Bridges FFmpeg's types and this folder's own: codec ids, packets and time stamps go through here
 * in both directions. Times on this side are in kTimeBase, so a packet on its way to FFmpeg still
 * has to be rescaled to its stream's time base.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <utility>

#include "host/audio/ffmpeg.h"
#include "host/media/types.h"

extern "C" {
#include <libavcodec/bsf.h>
#include <libswscale/swscale.h>
}

// What this folder's sources share of FFmpeg.

namespace media {

using audio::Owned;

struct VideoDeleter {
    // The free function wants the address of a pointer to clear it; the parameter's own copy
    // serves for that.
    void operator()(AVBSFContext* filter) const { av_bsf_free(&filter); }
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
using Scaler = std::unique_ptr<SwsContext, VideoDeleter>;

inline constexpr AVRational kTimeBase = {1, kSecond};
inline constexpr int kIoBufferBytes = 1 << 16;

inline constexpr std::pair<Codec, AVCodecID> kCodecIds[] = {
    {Codec::Vc1, AV_CODEC_ID_VC1},   {Codec::H264, AV_CODEC_ID_H264}, {Codec::Jpeg, AV_CODEC_ID_MJPEG},
    {Codec::Hevc, AV_CODEC_ID_HEVC}, {Codec::Vp8, AV_CODEC_ID_VP8},   {Codec::Vp9, AV_CODEC_ID_VP9},
};

// H264Svc and H264Mvc have no row, so they give AV_CODEC_ID_NONE like Other.
inline AVCodecID ToCodecId(Codec codec) {
    for (const auto& [ours, id] : kCodecIds) {
        if (ours == codec)
            return id;
    }
    return AV_CODEC_ID_NONE;
}

// Copies the bytes, so the source may be released afterwards. With a pts of 90,900, an origin of
// 900 and a base of 1/90000 s, the time is 10,000,000. A missing pts falls back to the dts, and
// with neither the time is 0.
inline Packet ToPacket(const AVPacket& packet, AVRational timeBase, std::int64_t origin = 0) {
    const auto convert = [&](std::int64_t stamp) {
        return stamp == AV_NOPTS_VALUE ? 0 : av_rescale_q(av_sat_sub64(stamp, origin), timeBase, kTimeBase);
    };
    return {.bytes = {packet.data, packet.data + packet.size},
            .time = convert(packet.pts == AV_NOPTS_VALUE ? packet.dts : packet.pts),
            .duration = av_rescale_q(packet.duration, timeBase, kTimeBase),
            .decodeTime = convert(packet.dts),
            .isKeyFrame = (packet.flags & AV_PKT_FLAG_KEY) != 0};
}

/// Null when memory is short.
inline Owned<AVPacket> FromPacket(const Packet& packet) {
    Owned<AVPacket> result(av_packet_alloc());
    if (!result || av_new_packet(result.get(), static_cast<int>(packet.bytes.size())) < 0)
        return nullptr;
    std::copy(packet.bytes.begin(), packet.bytes.end(), result->data);
    // Still in 100 ns units. The decode time, duration and key flag are left to the caller.
    result->pts = packet.time;
    return result;
}

}  // namespace media
