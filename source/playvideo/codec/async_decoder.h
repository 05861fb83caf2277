#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "host/gfx/types.h"
#include "host/media/types.h"

namespace Nvc {
class NvcVideoDecoderImpl;
}

namespace PlayVideo {

enum class CodecKind { Jpeg, H264, Vc1, Vp8, Vp9 };

struct FetchedFrame {
    enum class State { NotReady, Delivered, Finished };

    State state = State::NotReady;
    media::Time time = 0;
    media::Time duration = 0;
};

/// Samples in, textures out; neither call waits for the decoder.
class CAsyncVideoDecoderNvcImpl {
public:
    CAsyncVideoDecoderNvcImpl(CodecKind kind, media::Size size, std::span<const std::uint8_t> extraData = {});
    ~CAsyncVideoDecoderNvcImpl();

    /// When it is not, every call fails.
    bool IsValid() const { return m_decoder != nullptr; }
    /// Ready for the start of a stream, also after the end of one.
    bool Reset();

    /// False when the decoder is full: offer the sample again later.
    bool PushSample(const media::Packet& sample);
    /// The frames that remain can be fetched; then fetches answer Finished.
    void EndOfStream();
    /// Writes the next picture into the target, a texture of the decoder's size, if one is given.
    FetchedFrame FetchFrame(const gfx::TexturePtr& target);
    /// The same, but the picture of a frame whose time `shown` answers true for is not written: the target shows
    /// that picture already. It is asked once for each frame delivered.
    FetchedFrame FetchFrame(const gfx::TexturePtr& target, const std::function<bool(media::Time)>& shown);

private:
    bool Open();

    media::Size m_size;
    std::vector<std::uint8_t> m_extraData;
    std::unique_ptr<Nvc::NvcVideoDecoderImpl> m_decoder;
    bool m_ended = false;
};

/// The same for the camera's frames.
class CNvdecMjpgDecoderImpl final : public CAsyncVideoDecoderNvcImpl {
public:
    explicit CNvdecMjpgDecoderImpl(media::Size size) : CAsyncVideoDecoderNvcImpl(CodecKind::Jpeg, size) {}
};

}  // namespace PlayVideo
