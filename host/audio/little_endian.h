#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>

// The fields of sound files. The caller has checked that the field lies inside the bytes.

namespace audio {

template <std::integral Field>
constexpr Field ReadField(std::span<const std::byte> bytes, std::size_t offset) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(Field); ++i)
        value |= static_cast<std::uint64_t>(bytes[offset + i]) << (8 * i);
    return static_cast<Field>(value);
}

template <std::integral Field>
constexpr void WriteField(std::span<std::byte> bytes, std::size_t offset, Field value) {
    for (std::size_t i = 0; i < sizeof(Field); ++i)
        bytes[offset + i] = static_cast<std::byte>(static_cast<std::uint64_t>(value) >> (8 * i));
}

/// Four characters as the 32-bit field that holds them.
constexpr std::uint32_t FourCc(const char (&text)[5]) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    return value;
}

}  // namespace audio
