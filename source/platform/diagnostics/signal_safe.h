#pragma once

// What a crash handler may use. Nothing here allocates, locks or calls a function that is unsafe in a signal handler.

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace platform {

/// A text in a fixed buffer; what does not fit is dropped. It stays terminated even while it is being written, so a
/// crash handler can read it without the writer's lock.
template <std::size_t Capacity>
class BoundedText {
public:
    BoundedText& Clear() {
        m_size = 0;
        m_bytes[0] = '\0';
        return *this;
    }

    BoundedText& Add(std::string_view text) {
        m_size += text.copy(m_bytes.data() + m_size, Capacity - m_size);
        m_bytes[m_size] = '\0';
        return *this;
    }

    BoundedText& Add(std::integral auto number, int base = 10) {
        char digits[24];
        return Add({digits, std::to_chars(std::begin(digits), std::end(digits), number, base).ptr});
    }

    const char* c_str() const { return m_bytes.data(); }
    std::string_view View() const { return c_str(); }

private:
    std::array<char, Capacity + 1> m_bytes = {};
    std::size_t m_size = 0;
};

/// The latest lines of a log. Writers must take turns; a crash handler may read at any time, and at worst finds the
/// oldest line half replaced.
template <std::size_t Lines, std::size_t LineLength>
class LineRing {
public:
    /// The size of `AppendTo`'s text at most.
    static constexpr std::size_t kTextCapacity = Lines * (LineLength + 1);

    /// Returns the slot of the next line.
    std::size_t Add(std::string_view line) {
        m_lines[m_count % Lines].Clear().Add(line);
        return ++m_count % Lines;
    }

    void Clear() {
        m_lines = {};
        m_count = 0;
    }

    std::size_t Size() const { return std::min(m_count.load(), Lines); }

    /// Age 0 is the newest line.
    std::string_view Line(std::size_t age) const { return m_lines[(m_count + Lines - 1 - age) % Lines].View(); }

    /// Every slot, unused ones too, newest first and each followed by a comma.
    template <std::size_t Capacity>
    void AppendTo(BoundedText<Capacity>& text) const {
        for (std::size_t age = 0; age < Lines; ++age)
            text.Add(Line(age)).Add(",");
    }

private:
    std::array<BoundedText<LineLength>, Lines> m_lines;
    std::atomic<std::size_t> m_count = 0;
};

}  // namespace platform
