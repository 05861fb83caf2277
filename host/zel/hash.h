#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

/// CRC-16/XMODEM. Pass an earlier result as `initial` to chain.
std::uint16_t zel_crc16(std::uint16_t initial, std::span<const std::byte> data);

/// The CRC-32 of zip files. Pass an earlier result as `initial` to chain.
std::uint32_t zel_crc32(std::uint32_t initial, std::span<const std::byte> data);

namespace zel {

inline std::span<const std::byte> AsBytes(std::string_view text) {
    return std::as_bytes(std::span(text));
}

inline std::string_view AsText(std::span<const std::byte> data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

class Sha1 {
public:
    using Digest = std::array<std::uint8_t, 20>;

    Sha1();
    ~Sha1();

    void Update(std::span<const std::byte> data);
    /// Gives the digest and starts afresh.
    Digest Final();

    static Digest Of(std::span<const std::byte> data);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// Two lower-case hexadecimal digits a byte.
std::string ToHex(std::span<const std::byte> data);

}  // namespace zel
