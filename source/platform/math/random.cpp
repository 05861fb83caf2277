#include "platform/math/random.h"

#include <limits>

#include "host/zel/env.h"

namespace {

constexpr std::uint32_t kLargestOutput = std::numeric_limits<std::uint32_t>::max();

}  // namespace

namespace platform {

std::unique_lock<std::mutex> RandomEngine::Lock() const {
    return m_guard ? std::unique_lock(*m_guard) : std::unique_lock<std::mutex>();
}

void RandomEngine::Seed(std::uint32_t seed) {
    const auto lock = Lock();
    m_generator.seed(seed);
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
