#pragma once

#include <array>
#include <cstdint>

namespace qzio {

/// The block cipher of FIPS 46-3. It scrambles card numbers; it is no protection for anything.
class Des {
public:
    Des() : Des(0) {}
    explicit Des(std::uint64_t key);

    /// One of the 4 weak and 12 semi-weak keys, whatever its parity bits.
    static bool IsWeakKey(std::uint64_t key);

    std::uint64_t Encrypt(std::uint64_t block) const { return Run(block, false); }
    std::uint64_t Decrypt(std::uint64_t block) const { return Run(block, true); }

private:
    static constexpr int kRounds = 16;

    std::uint64_t Run(std::uint64_t block, bool backwards) const;

    std::array<std::uint64_t, kRounds> m_roundKeys{};
};

}  // namespace qzio
