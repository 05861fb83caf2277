#include "qzio/card/des.h"

#include <algorithm>
#include <span>
#include <utility>

namespace qzio {
namespace {

// The tables of the standard. Bits are counted from 1, the most significant first.
// clang-format off
constexpr std::uint8_t kInitialPermutation[] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4, 62, 54, 46, 38, 30, 22, 14, 6,
    64, 56, 48, 40, 32, 24, 16, 8, 57, 49, 41, 33, 25, 17, 9, 1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr std::uint8_t kExpansion[] = {
    32, 1, 2, 3, 4, 5, 4, 5, 6, 7, 8, 9, 8, 9, 10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
    16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr std::uint8_t kRoundPermutation[] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1, 15, 23, 26, 5, 18, 31, 10,
    2, 8, 24, 14, 32, 27, 3, 9, 19, 13, 30, 6, 22, 11, 4, 25};
constexpr std::uint8_t kKeyChoice1[] = {
    57, 49, 41, 33, 25, 17, 9, 1, 58, 50, 42, 34, 26, 18, 10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22, 14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4};
constexpr std::uint8_t kKeyChoice2[] = {
    14, 17, 11, 24, 1, 5, 3, 28, 15, 6, 21, 10, 23, 19, 12, 4, 26, 8, 16, 7, 27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr std::uint8_t kKeyShifts[] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr std::uint8_t kSubstitutions[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7}, {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0}, {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10}, {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15}, {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8}, {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7}, {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15}, {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4}, {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9}, {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14}, {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11}, {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6}, {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1}, {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2}, {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7}, {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8}, {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};
// clang-format on

constexpr auto kFinalPermutation = [] {
    std::array<std::uint8_t, std::size(kInitialPermutation)> inverse{};
    for (std::uint8_t i = 0; i < inverse.size(); ++i)
        inverse[kInitialPermutation[i] - 1] = i + 1;
    return inverse;
}();

constexpr int kHalfKeyBits = 28;
constexpr std::uint32_t kHalfKeyMask = (1U << kHalfKeyBits) - 1;

std::uint64_t Permute(std::uint64_t value, int width, std::span<const std::uint8_t> table) {
    std::uint64_t result = 0;
    for (const std::uint8_t bit : table)
        result = result << 1 | (value >> (width - bit) & 1);
    return result;
}

/// The key without its parity bits, as the two halves that the schedule rotates.
std::array<std::uint32_t, 2> SplitKey(std::uint64_t key) {
    const std::uint64_t chosen = Permute(key, 64, kKeyChoice1);
    return {static_cast<std::uint32_t>(chosen >> kHalfKeyBits), static_cast<std::uint32_t>(chosen & kHalfKeyMask)};
}

std::uint32_t RotateHalf(std::uint32_t half, int bits) {
    return (half << bits | half >> (kHalfKeyBits - bits)) & kHalfKeyMask;
}

std::uint32_t Scramble(std::uint32_t half, std::uint64_t roundKey) {
    const std::uint64_t mixed = Permute(half, 32, kExpansion) ^ roundKey;
    std::uint32_t substituted = 0;
    for (int box = 0; box < 8; ++box) {
        const unsigned six = mixed >> (42 - 6 * box) & 0x3F;
        substituted = substituted << 4 | kSubstitutions[box][(six >> 4 & 2) | (six & 1)][six >> 1 & 0xF];
    }
    return static_cast<std::uint32_t>(Permute(substituted, 32, kRoundPermutation));
}

}  // namespace

Des::Des(std::uint64_t key) {
    auto [left, right] = SplitKey(key);
    for (int round = 0; round < kRounds; ++round) {
        left = RotateHalf(left, kKeyShifts[round]);
        right = RotateHalf(right, kKeyShifts[round]);
        m_roundKeys[round] = Permute(std::uint64_t{left} << kHalfKeyBits | right, 2 * kHalfKeyBits, kKeyChoice2);
    }
}

bool Des::IsWeakKey(std::uint64_t key) {
    // The sixteen are the keys whose halves are constant or alternate, so that there are at most two round keys.
    return std::ranges::all_of(SplitKey(key), [](std::uint32_t half) { return RotateHalf(half, 2) == half; });
}

std::uint64_t Des::Run(std::uint64_t block, bool backwards) const {
    const std::uint64_t permuted = Permute(block, 64, kInitialPermutation);
    auto left = static_cast<std::uint32_t>(permuted >> 32);
    auto right = static_cast<std::uint32_t>(permuted);
    for (int round = 0; round < kRounds; ++round)
        left = std::exchange(right, left ^ Scramble(right, m_roundKeys[backwards ? kRounds - 1 - round : round]));
    return Permute(std::uint64_t{right} << 32 | left, 64, kFinalPermutation);
}

}  // namespace qzio
