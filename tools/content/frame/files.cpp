/*
 * Reads, replaces and hashes whole files. Reading reports failure as an empty optional, while
 * writing throws.
 */
#include "tools/content/frame/files.h"

#include <openssl/sha.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace content {

namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error)
        return std::nullopt;
    std::string bytes(size, '\0');
    if (!std::ifstream(path, std::ios::binary).read(bytes.data(), std::ssize(bytes)))
        return std::nullopt;
    return bytes;
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    fs::create_directories(fs::absolute(path).parent_path());
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // can replace the old file in one step.
    const std::string temporary = path + ".new";
    std::ofstream file(temporary, std::ios::binary);
    file.write(bytes.data(), std::ssize(bytes));
    // Closing flushes the buffer, so the test must come after it to notice a failed last write.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
    fs::rename(temporary, path);
}

std::string Sha1(std::string_view bytes) {
    std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
    SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : digest) {
        // High half first: the byte 0xa7 becomes "a7".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

}  // namespace content
