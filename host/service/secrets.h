#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace service {

class Database;

/// Upper-case hexadecimal digits that nobody can guess.
std::string RandomHex(std::size_t digits);

bool IsMadeOf(std::string_view text, std::size_t length, std::string_view alphabet);
inline constexpr std::string_view kDigits = "0123456789";

/// Keeps a PIN or a password as a salted scrypt hash.
void StoreSecret(Database& db, std::string_view owner, std::string_view secret);

enum class SecretCheck { Right, Wrong, Locked, NoSecret };
/// Ten wrong guesses in a row lock the secret for ten minutes.
SecretCheck CheckSecret(Database& db, std::string_view owner, std::string_view guess, std::int64_t now);

}  // namespace service
