#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

/// Strings by id, laid end to end in one text.
class TextPool {
public:
    /// An id that is already there moves to the new string.
    void Add(std::uint32_t id, std::string_view text) {
        m_offsets[id] = m_text.size();
        m_text.append(text).push_back('\0');
    }

    /// Null for an unknown id. Valid until the next `Add`.
    const char* Find(std::uint32_t id) const {
        const auto offset = m_offsets.find(id);
        return offset == m_offsets.end() ? nullptr : m_text.data() + offset->second;
    }

private:
    std::string m_text;
    std::map<std::uint32_t, std::size_t> m_offsets;
};
