#pragma once

#include <memory>
#include <vector>

#include "host/media/types.h"

namespace media {

class Demuxer;

/// Decodes on the calling thread.
class Decoder {
public:
    /// Null for a codec that cannot be decoded.
    static std::unique_ptr<Decoder> Create(Codec codec);
    static std::unique_ptr<Decoder> Create(const Demuxer& demuxer);
    virtual ~Decoder() = default;

    /// The pictures that the packet completes, in display order; none for a damaged one. An empty packet brings out
    /// all that are still held back, after which decoding can begin again at a key frame.
    virtual std::vector<Picture> Decode(const Packet& packet) = 0;
};

/// The picture at another size.
Picture Rescale(const Picture& picture, Size size);

}  // namespace media
