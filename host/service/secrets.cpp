#include "host/service/secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>

#include "host/service/database.h"
#include "host/service/result.h"
#include "host/zel/hash.h"
#include "host/zel/log.h"

namespace service {
namespace {

constexpr std::size_t kSaltDigits = 32;
constexpr int kMaxMisses = 10;
constexpr int kLockSeconds = 600;

/// The salt, then the derived key.
std::string Hash(std::string_view secret, const std::string& salt) {
    constexpr std::uint64_t kCost = 16384, kBlockSize = 8, kLanes = 1;
    std::array<unsigned char, 32> key{};
    if (EVP_PBE_scrypt(secret.data(), secret.size(), reinterpret_cast<const unsigned char*>(salt.data()), salt.size(),
                       kCost, kBlockSize, kLanes, 0, key.data(), key.size()) != 1)
        throw Refusal{kInternalError};
    return salt + zel::ToHex(std::as_bytes(std::span(key)));
}

}  // namespace

std::string RandomHex(std::size_t digits) {
    std::string text(digits, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(text.data()), static_cast<int>(digits)) != 1)
        throw std::runtime_error("the system has no entropy");
    for (char& digit : text)
        digit = "0123456789ABCDEF"[digit & 0xF];
    return text;
}

bool IsMadeOf(std::string_view text, std::size_t length, std::string_view alphabet) {
    return text.size() == length && text.find_first_not_of(alphabet) == std::string_view::npos;
}

void StoreSecret(Database& db, std::string_view owner, std::string_view secret) {
    db.Run("REPLACE INTO secrets (owner, hash) VALUES (?, ?)", {owner, Hash(secret, RandomHex(kSaltDigits))});
}

SecretCheck CheckSecret(Database& db, std::string_view owner, std::string_view guess, std::int64_t now) {
    Rows row = db.Query("SELECT hash, misses, locked_until FROM secrets WHERE owner = ?", {owner});
    if (!row.Next())
        return SecretCheck::NoSecret;
    if (const std::int64_t lockedUntil = row.Number(2); now < lockedUntil) {
        if (lockedUntil > now + kLockSeconds) {
            // Only a damaged row locks for longer: it locks for as long as a lock lasts, from now.
            zel_log_warning("service", "the secret of %.*s is locked until %lld; it is locked for %d s from now",
                            static_cast<int>(owner.size()), owner.data(), static_cast<long long>(lockedUntil),
                            kLockSeconds);
            db.Run("UPDATE secrets SET locked_until = ? WHERE owner = ?", {now + kLockSeconds, owner});
        }
        return SecretCheck::Locked;
    }

    const std::string stored = row.Text(0);
    const std::string given = Hash(guess, stored.substr(0, kSaltDigits));
    const bool right = given.size() == stored.size() && CRYPTO_memcmp(given.data(), stored.data(), given.size()) == 0;
    std::int64_t misses = row.Number(1);
    if (misses < 0 || misses >= kMaxMisses) {
        // Only a damaged row holds such a count: one more miss locks.
        zel_log_warning("service", "the secret of %.*s holds %lld misses; they count as %d",
                        static_cast<int>(owner.size()), owner.data(), static_cast<long long>(misses), kMaxMisses - 1);
        misses = kMaxMisses - 1;
    }
    misses = right ? 0 : misses + 1;
    db.Run("UPDATE secrets SET misses = ?, locked_until = ? WHERE owner = ?",
           {misses % kMaxMisses, misses == kMaxMisses ? now + kLockSeconds : 0, owner});
    return right ? SecretCheck::Right : SecretCheck::Wrong;
}

}  // namespace service
