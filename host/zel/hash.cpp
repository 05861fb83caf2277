/*
 * Computes checksums and SHA-1 digests over byte spans and writes bytes as hexadecimal text. The
 * CRC-16 is worked out here bit by bit, while zlib does the CRC-32 and OpenSSL the SHA-1.
 */
#include "host/zel/hash.h"

#include <openssl/evp.h>
#include <zlib.h>

std::uint16_t zel_crc16(std::uint16_t initial, std::span<const std::byte> data) {
    constexpr unsigned kPolynomial = 0x1021;
    unsigned crc = initial;
    for (const std::byte byte : data) {
        // The byte enters at bits 8 to 15. Bits pushed above 15 have no effect on the test of
        // 0x8000, and the final cast cuts them off. From 0, the byte 0x01 gives 0x0100, seven
        // shifts make 0x8000, and the eighth ends as 0x1021.
        crc ^= std::to_integer<unsigned>(byte) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x8000 ? crc << 1 ^ kPolynomial : crc << 1;
    }
    return static_cast<std::uint16_t>(crc);
}

std::uint32_t zel_crc32(std::uint32_t initial, std::span<const std::byte> data) {
    // An empty span may hold a null pointer, for which zlib returns its starting value and so
    // would lose the chained result.
    if (data.empty())
        return initial;
    return static_cast<std::uint32_t>(crc32_z(initial, reinterpret_cast<const Bytef*>(data.data()), data.size()));
}

namespace zel {

struct Sha1::State {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(), EVP_MD_CTX_free};

    void Start() const { EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr); }
};

Sha1::Sha1() : m_state(std::make_unique<State>()) {
    m_state->Start();
}

Sha1::~Sha1() = default;

void Sha1::Update(std::span<const std::byte> data) {
    EVP_DigestUpdate(m_state->context.get(), data.data(), data.size());
}

Sha1::Digest Sha1::Final() {
    Digest digest{};
    EVP_DigestFinal_ex(m_state->context.get(), digest.data(), nullptr);
    // A finished context takes no more data until it is started again.
    m_state->Start();
    return digest;
}

Sha1::Digest Sha1::Of(std::span<const std::byte> data) {
    Sha1 hash;
    hash.Update(data);
    return hash.Final();
}

std::string ToHex(std::span<const std::byte> data) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const std::byte byte : data) {
        text += kDigits[std::to_integer<unsigned>(byte) >> 4];
        text += kDigits[std::to_integer<unsigned>(byte) & 0xF];
    }
    return text;
}

}  // namespace zel
