/*
 * Wraps one stream's decoder and decides, picture by picture, whether a change of format is taken
 * over, scaled away or refused. DecodePacket compares a picture's format with the last accepted
 * one and asks OnSequenceChange only when they differ; the first format is accepted as it comes,
 * later ones go through Reconfigure. Refused pictures are dropped, and the rest leave at
 * m_deliveredSize.
 */
#include "playvideo/codec/decoder_core.h"

#include <algorithm>

namespace Nvc {
namespace {

using media::Codec;

constexpr std::size_t kMaxSequenceHeaderBytes = 1024;
constexpr int kRefused = 0;
constexpr int kUnchanged = 1;

// The rows must rise by maxSamples, as the first that fits wins: 3840x2160 is 8'294'400 samples
// and gets 20, while 7680x4320 is 33'177'600, passes every row and gets 10.
constexpr struct {
    std::int64_t maxSamples;
    int surfaces;
} kHevcSurfaces[] = {{8'912'896, 20}, {17'825'792, 16}, {26'738'688, 12}};

}  // namespace

int GetDecodeSurfaceCount(Codec codec, media::Size codedSize) {
    switch (codec) {
        case Codec::Vp9: return 12;
        case Codec::H264:
        case Codec::H264Svc:
        case Codec::H264Mvc: return 20;
        case Codec::Hevc:
            for (const auto& [maxSamples, surfaces] : kHevcSurfaces) {
                if (std::int64_t{codedSize.width} * codedSize.height <= maxSamples)
                    return surfaces;
            }
            return 10;
        default: return 8;
    }
}

NvcCuvDecoder::NvcCuvDecoder(Codec codec, std::span<const std::uint8_t> sequenceHeader, media::Size maxSize)
    : m_codec(codec), m_decoder(media::Decoder::Create(codec)), m_maxSize(maxSize) {
    const auto header = sequenceHeader.first(std::min(sequenceHeader.size(), kMaxSequenceHeaderBytes));
    if (m_decoder && !header.empty())
        m_decoder->Decode({.bytes = {header.begin(), header.end()}});
}

std::vector<media::Picture> NvcCuvDecoder::DecodePacket(const media::Packet& packet) {
    std::vector<media::Picture> displayed;
    if (!m_decoder)
        return displayed;
    for (media::Picture& picture : m_decoder->Decode(packet)) {
        if (picture.format != m_videoFormat && OnSequenceChange(picture.format) == kRefused)
            continue;
        const bool fits = picture.format.size == m_deliveredSize;
        displayed.push_back(fits ? std::move(picture) : media::Rescale(picture, m_deliveredSize));
    }
    return displayed;
}

int NvcCuvDecoder::OnSequenceChange(const media::PictureFormat& format) {
    if (m_videoFormat)
        return Reconfigure(format);
    m_videoFormat = format;
    m_deliveredSize = format.size;
    // From here on the limit is at most the first coded size: a start at 1280x720 under a limit of
    // 1920x1080 leaves 1280x720 for Reconfigure to check against.
    m_maxSize = {std::min(m_maxSize.width, format.codedSize.width),
                 std::min(m_maxSize.height, format.codedSize.height)};
    return GetDecodeSurfaceCount(m_codec, format.codedSize);
}

int NvcCuvDecoder::Reconfigure(const media::PictureFormat& format) {
    if (format.bitDepth != m_videoFormat->bitDepth || format.chromaShift != m_videoFormat->chromaShift)
        return kRefused;
    if (format.codedSize == m_videoFormat->codedSize) {
        if (format.size != m_videoFormat->size)
            m_deliveredSize = format.size;
        m_videoFormat = format;
        return kUnchanged;
    }
    // A larger VP9 picture still comes out, scaled to m_deliveredSize. m_videoFormat stays as it
    // was, so the next such picture asks again.
    if (format.codedSize.width > m_maxSize.width || format.codedSize.height > m_maxSize.height)
        return m_codec == Codec::Vp9 ? kUnchanged : kRefused;
    m_videoFormat = format;
    return GetDecodeSurfaceCount(m_codec, format.codedSize);
}

}  // namespace Nvc
