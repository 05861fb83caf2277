#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/media/types.h"

struct AVCodecParameters;

namespace media {

/// Where a movie's bytes come from. Every result is negative for a failure.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    /// The count read; fewer than asked only at the end.
    virtual std::int64_t Read(std::span<std::byte> buffer) = 0;
    /// To a position counted from the start, which it returns.
    virtual std::int64_t Seek(std::int64_t position) = 0;
    virtual std::int64_t GetSize() = 0;
};

enum class ReadStatus { Ok, End, Failed };

/// Takes the first video stream of an MP4, ASF, AVI or Matroska file apart.
class Demuxer {
public:
    /// Null unless the bytes are such a file, with pictures that fit a texture.
    static std::unique_ptr<Demuxer> Open(std::unique_ptr<ByteStream> stream);
    virtual ~Demuxer() = default;

    virtual const VideoInfo& GetInfo() const = 0;
    /// 0 when the file does not say.
    virtual Time GetDuration() const = 0;
    /// For this folder's decoder.
    virtual const AVCodecParameters& GetParameters() const = 0;

    /// The next packet in decoding order. A file that was cut short ends with Failed.
    virtual ReadStatus Read(Packet& packet) = 0;
    /// To the last key frame at or before the time.
    virtual bool Seek(Time time) = 0;
};

/// The bytes of an MP4 file of these packets; empty when they make none.
std::vector<std::byte> WriteMovie(const VideoInfo& info, std::span<const Packet> packets);

}  // namespace media
