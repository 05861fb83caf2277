#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "sound/voice/voice.h"

// The four kinds of sound file; docs/sound.md has their layouts. Any thread may load one.

namespace Sound {

enum SoundLoadFlags : std::uint32_t {
    kLoadPlain = 0,
    kLoadOutsideGroup = 1,  ///< The group volume does not touch these voices.
    kLoadFiltered = 2,      ///< These voices are heard through the music filter.
};

/// One voice for each sound of a file; none at all when any of them is damaged.
struct SoundFileVoices {
    std::vector<QZSoundLib2017::VoicePtr> voices;
    std::vector<float> baseGains;  ///< The linear gain that the file gives each.
};

/// Reads and decodes a file of any kind, which its first bytes tell.
SoundFileVoices LoadSoundFile(std::string_view path, std::uint32_t flags = kLoadPlain);
SoundFileVoices ReadSoundFile(std::span<const std::byte> file, std::uint32_t flags = kLoadPlain);

/// Empty on failure. A missing file is logged.
std::vector<std::byte> ReadWholeFile(std::string_view path);

SoundFileVoices ReadS3pPack(std::span<const std::byte> file, std::uint32_t flags);
SoundFileVoices ReadS3vFile(std::span<const std::byte> file, std::uint32_t flags);
SoundFileVoices ReadRiffWave(std::span<const std::byte> file, std::uint32_t flags);
SoundFileVoices ReadWpkPack(std::span<const std::byte> file, std::uint32_t flags);

}  // namespace Sound
