#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/media/decoder.h"

namespace Nvc {

/// How many pictures a stream may keep in the decoder at once.
int GetDecodeSurfaceCount(media::Codec codec, media::Size codedSize);

/// One stream's decoder. The first sequence settles the size of the pictures that come out; later ones are scaled to
/// it, or refused when they are larger or of another depth or chroma layout.
class NvcCuvDecoder {
public:
    NvcCuvDecoder(media::Codec codec, std::span<const std::uint8_t> sequenceHeader, media::Size maxSize);

    bool HasParser() const { return m_decoder != nullptr; }
    /// The pictures that the packet makes displayable, in display order. An empty packet flushes.
    std::vector<media::Picture> DecodePacket(const media::Packet& packet);

    /// The answer to a sequence header: the surfaces to use, 1 to go on as before, 0 to refuse it.
    int OnSequenceChange(const media::PictureFormat& format);

private:
    int Reconfigure(const media::PictureFormat& format);

    media::Codec m_codec;
    std::unique_ptr<media::Decoder> m_decoder;
    media::Size m_maxSize;
    media::Size m_deliveredSize;
    /// The last one accepted.
    std::optional<media::PictureFormat> m_videoFormat;
};

}  // namespace Nvc
