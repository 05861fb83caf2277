#pragma once

#include <cstddef>
#include <cstdint>

#include "host/audio/little_endian.h"

namespace QZSoundLib2017::Riff {

inline constexpr std::uint32_t kFileId = audio::FourCc("RIFF");
inline constexpr std::uint32_t kWaveId = audio::FourCc("WAVE");
inline constexpr std::uint32_t kFormatId = audio::FourCc("fmt ");
inline constexpr std::uint32_t kDataId = audio::FourCc("data");

/// A chunk starts with its id and the size of its payload. The file is one chunk, whose payload starts with kWaveId.
inline constexpr std::size_t kSizeOffset = 4;
inline constexpr std::size_t kChunkHeaderSize = 8;
inline constexpr std::size_t kFileHeaderSize = 12;

}  // namespace QZSoundLib2017::Riff
