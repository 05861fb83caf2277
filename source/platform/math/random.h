#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <mutex>

namespace platform {
class RandomEngine;
}  // namespace platform

/// The engine of the process, seeded on first use. Any thread may draw from it.
platform::RandomEngine& GetRandomEngine();

namespace platform {

/// MT19937, the standard's sequence to the last bit, made as it is drawn: a seed costs nothing until the first draw,
/// and each draw moves one word of the state on, where the standard engine moves all 624 at its first draw of each
/// round. An engine that is seeded again before it draws, or draws a few numbers a seed, does that much less work.
class Mt19937 {
public:
    explicit Mt19937(std::uint32_t seed) { Seed(seed); }

    void Seed(std::uint32_t seed);
    std::uint32_t operator()();

private:
    static constexpr std::size_t kWords = 624;

    std::array<std::uint32_t, kWords> m_state{};
    std::size_t m_next = 0;  ///< The word that the next draw moves on.
    std::uint32_t m_seed = 0;
    bool m_spread = false;  ///< Whether the seed has been spread over the state.
};

/// MT19937 with draws of our own. The standard distributions differ between libraries, and cabinets that share a
/// seed must agree on every draw.
class RandomEngine {
public:
    /// A private sequence, for one thread at a time.
    explicit RandomEngine(std::uint32_t seed) : m_generator(seed) {}

    void Seed(std::uint32_t seed);

    /// The generator's next output.
    std::uint32_t Next();

    /// Uniform in 0 to count - 1; 0, without a draw, when `count` is 0.
    std::uint32_t Below(std::uint32_t count);

    /// Uniform in low to high, both included; `low` when the range is empty.
    std::int32_t Between(std::int32_t low, std::int32_t high);

    /// Uniform in [0, 1), with 24 bits.
    float Unit();

    /// One element of a range that is not empty.
    template <class Range>
    decltype(auto) Pick(Range& range) {
        return std::begin(range)[Below(static_cast<std::uint32_t>(std::size(range)))];
    }

    /// Makes every order equally likely.
    template <class Range>
    void Shuffle(Range&& range) {
        const auto first = std::begin(range);
        for (auto count = static_cast<std::uint32_t>(std::size(range)); count > 1; --count)
            std::iter_swap(first + (count - 1), first + Below(count));
    }

private:
    friend RandomEngine& ::GetRandomEngine();
    RandomEngine(std::uint32_t seed, std::mutex& guard) : m_generator(seed), m_guard(&guard) {}
    std::unique_lock<std::mutex> Lock() const;

    Mt19937 m_generator;
    std::mutex* m_guard = nullptr;
};

}  // namespace platform

/// Uniform in low to high - 1, from the engine of the process.
std::int32_t RandomRange(std::int32_t low, std::int32_t high);

/// True with the given probability, from the engine of the process.
bool RandomChance(float probability);
