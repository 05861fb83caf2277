#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/text/characters.h"

namespace gamedata {

// The two directions of a stored block. A block's layout is written once, as calls on either of them; numbers are
// little-endian in the width of their type.

class BlockWriter {
public:
    template <class... Fields>
    void operator()(const Fields&... fields) {
        (Put(fields), ...);
    }
    /// A flag that takes four bytes.
    void Switch(bool on) { Put<std::uint32_t>(on); }
    void Padding(std::size_t size) { m_bytes.resize(m_bytes.size() + size); }
    /// A terminated text in a field of this size.
    void Text(const std::string& text, std::size_t size) {
        const std::string_view kept = platform::CutToBytes(text, size - 1);
        m_bytes.insert(m_bytes.end(), kept.begin(), kept.end());
        Padding(size - kept.size());
    }

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    template <class T, std::size_t Count>
    void Put(const std::array<T, Count>& values) {
        for (const T& value : values)
            Put(value);
    }
    template <class T>
    void Put(const T& value) {
        for (std::size_t index = 0; index < sizeof(T); ++index)
            m_bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> 8 * index));
    }

    std::vector<std::uint8_t> m_bytes;
};

/// The caller makes sure that the bytes are as many as the layout takes.
class BlockReader {
public:
    explicit BlockReader(std::span<const std::uint8_t> bytes) : m_rest(bytes) {}

    template <class... Fields>
    void operator()(Fields&... fields) {
        (Get(fields), ...);
    }
    void Switch(bool& on) {
        std::uint32_t stored = 0;
        Get(stored);
        on = stored != 0;
    }
    void Padding(std::size_t size) { m_rest = m_rest.subspan(size); }
    void Text(std::string& text, std::size_t size) {
        const std::string field(m_rest.begin(), m_rest.begin() + size);
        text = platform::CutToBytes(platform::FieldText(field), size - 1);
        Padding(size);
    }

private:
    template <class T, std::size_t Count>
    void Get(std::array<T, Count>& values) {
        for (T& value : values)
            Get(value);
    }
    template <class T>
    void Get(T& value) {
        std::uint64_t stored = 0;
        for (std::size_t index = 0; index < sizeof(T); ++index)
            stored |= std::uint64_t{m_rest[index]} << 8 * index;
        value = static_cast<T>(stored);
        Padding(sizeof(T));
    }

    std::span<const std::uint8_t> m_rest;
};

}  // namespace gamedata
