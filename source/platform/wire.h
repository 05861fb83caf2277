#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/text/characters.h"

// Little-endian records, field by field. A record lists its fields once, for both directions:
//
//     struct Ping {
//         std::uint16_t peer;
//         void Fields(auto& wire) { wire(peer); }
//     };

template <typename T>
concept WireScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

static_assert(std::endian::native == std::endian::little);

namespace platform {

class WireWriter {
public:
    void operator()(auto&... fields) { (Put(fields), ...); }
    /// Unused bytes, which are sent as zero.
    void Skip(std::size_t count) { m_bytes.append(count, '\0'); }
    /// A terminated text in a field of `size` bytes, cut at a character boundary.
    void Text(std::string_view text, std::size_t size) {
        text = CutToBytes(text, size - 1);
        m_bytes += text;
        Skip(size - text.size());
    }

    const std::string& Bytes() const { return m_bytes; }

private:
    void Put(WireScalar auto& value) {
        const auto bytes = std::bit_cast<std::array<char, sizeof value>>(value);
        m_bytes.append(bytes.data(), bytes.size());
    }
    template <typename T, std::size_t N>
    void Put(std::array<T, N>& values) {
        for (T& value : values)
            Put(value);
    }
    void Put(auto& record) { record.Fields(*this); }

    std::string m_bytes;
};

/// Reads zeros past the end.
class WireReader {
public:
    explicit WireReader(std::string_view bytes) : m_bytes(bytes) {}

    void operator()(auto&... fields) { (Get(fields), ...); }
    void Skip(std::size_t count) { m_bytes.remove_prefix(std::min(count, m_bytes.size())); }
    /// The text ends within its field whether or not it was terminated.
    void Text(std::string& text, std::size_t size) {
        const std::string_view field = m_bytes.substr(0, size);
        text = CutToBytes(field.substr(0, field.find('\0')), size - 1);
        Skip(size);
    }

private:
    template <WireScalar T>
    void Get(T& value) {
        std::array<char, sizeof value> bytes{};
        Skip(m_bytes.copy(bytes.data(), bytes.size()));
        if constexpr (std::is_same_v<T, bool>)
            value = bytes[0] != 0;
        else
            value = std::bit_cast<T>(bytes);
    }
    template <typename T, std::size_t N>
    void Get(std::array<T, N>& values) {
        for (T& value : values)
            Get(value);
    }
    void Get(auto& record) { record.Fields(*this); }

    std::string_view m_bytes;
};

std::string ToWire(auto record) {
    WireWriter writer;
    writer(record);
    return writer.Bytes();
}

template <typename Record>
Record FromWire(std::string_view bytes) {
    Record record{};
    WireReader reader(bytes);
    reader(record);
    return record;
}

}  // namespace platform
