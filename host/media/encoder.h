#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/media/types.h"

namespace gfx {
struct Image;
}

namespace media {

struct EncoderSettings {
    Codec codec = Codec::H264;  ///< Or Jpeg, which needs only the size.
    Size size;
    int rateNumerator = 30;
    int rateDenominator = 1;
    /// In bits a second; 0 asks for a constant, high quality.
    std::int64_t averageBitRate = 0;
    std::int64_t maximumBitRate = 0;
    int bFrames = 0;
    /// H.264 pictures converted and tagged as BT.601 (SMPTE 170M) rather than BT.709.
    bool bt601 = false;
    /// With one, the same pictures always give the same bytes.
    int threads = 1;
};

/// Encodes on the calling thread. H.264 is BT.709 unless asked for BT.601, and has key frames only at the start and
/// where they are forced.
class Encoder {
public:
    /// Null for settings that cannot be had.
    static std::unique_ptr<Encoder> Create(const EncoderSettings& settings);
    virtual ~Encoder() = default;

    /// The packets that are ready, which may be those of earlier pictures. A picture of another size is left out.
    virtual std::vector<Packet> Encode(const gfx::Image& picture, bool forceKeyFrame = false) = 0;
    /// The remaining packets; nothing can be encoded afterwards.
    virtual std::vector<Packet> Finish() = 0;
};

}  // namespace media
