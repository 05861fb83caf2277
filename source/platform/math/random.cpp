#include "platform/math/random.h"

#include <limits>

#include "host/zel/env.h"

namespace {

constexpr std::uint32_t kLargestOutput = std::numeric_limits<std::uint32_t>::max();

}  // namespace

namespace platform {
namespace {

constexpr std::size_t kShift = 397;
constexpr std::uint32_t kSpread = 1812433253u;
constexpr std::uint32_t kTwist = 0x9908b0dfu;
constexpr std::uint32_t kUpperBit = 0x80000000u;
constexpr std::uint32_t kLowerBits = 0x7fffffffu;

std::uint32_t Temper(std::uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    return y ^ (y >> 18);
}

}  // namespace

void Mt19937::Seed(std::uint32_t seed) {
    m_seed = seed;
    m_spread = false;
    m_next = 0;
}

std::uint32_t Mt19937::operator()() {
    if (!m_spread) {
        m_state[0] = m_seed;
        for (std::size_t i = 1; i < kWords; ++i)
            m_state[i] = kSpread * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
        m_spread = true;
    }
    // Word i of a round takes word i + 1 of the last round and word i + 397 of the last round or, past the end,
    // of this one: moving the words on one at a time, in order, reads each as the whole round's step would.
    const std::size_t i = m_next;
    const std::uint32_t y = (m_state[i] & kUpperBit) | (m_state[(i + 1) % kWords] & kLowerBits);
    m_state[i] = m_state[(i + kShift) % kWords] ^ (y >> 1) ^ ((y & 1u) != 0 ? kTwist : 0u);
    m_next = (i + 1) % kWords;
    return Temper(m_state[i]);
}

std::unique_lock<std::mutex> RandomEngine::Lock() const {
    return m_guard ? std::unique_lock(*m_guard) : std::unique_lock<std::mutex>();
}

void RandomEngine::Seed(std::uint32_t seed) {
    const auto lock = Lock();
    m_generator.Seed(seed);
}

std::uint32_t RandomEngine::Next() {
    const auto lock = Lock();
    return static_cast<std::uint32_t>(m_generator());
}

std::uint32_t RandomEngine::Below(std::uint32_t count) {
    if (count == 0)
        return 0;
    // Outputs in the last, incomplete round of `count` would favour the low results.
    for (;;) {
        const std::uint32_t output = Next();
        if (output / count < kLargestOutput / count || kLargestOutput % count == count - 1)
            return output % count;
    }
}

std::int32_t RandomEngine::Between(std::int32_t low, std::int32_t high) {
    if (high < low)
        return low;
    const auto first = static_cast<std::uint32_t>(low);
    const std::uint32_t distance = static_cast<std::uint32_t>(high) - first;
    return static_cast<std::int32_t>(first + (distance == kLargestOutput ? Next() : Below(distance + 1)));
}

float RandomEngine::Unit() {
    return static_cast<float>(Next() >> 8) * 0x1p-24f;
}

}  // namespace platform

platform::RandomEngine& GetRandomEngine() {
    static std::mutex guard;
    static platform::RandomEngine engine(zel::NewSeed(), guard);
    return engine;
}

std::int32_t RandomRange(std::int32_t low, std::int32_t high) {
    return high > low ? GetRandomEngine().Between(low, high - 1) : low;
}

bool RandomChance(float probability) {
    return probability >= GetRandomEngine().Unit();
}
