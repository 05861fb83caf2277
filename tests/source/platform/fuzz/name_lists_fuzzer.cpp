#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/zel/fs.h"
#include "host/zel/hash.h"
#include "host/zel/log.h"
#include "platform/text/name_word_filter.h"
#include "platform/text/strings.h"

namespace {

constexpr const char* kTabooPath = "/data/others/taboo";
constexpr const char* kWhitelistPath = "/data/others/whitelist";
constexpr std::size_t kHeaderSize = 8;
/// What parts the two files in an input: bytes that neither list holds.
constexpr std::string_view kBetweenFiles{"\0\xFF\0\xFF", 4};
/// The names tried against the lists: a few of their own words, and as many pieces of the input.
constexpr std::size_t kMostNames = 16;
constexpr std::size_t kLongestName = 32;

/// A data tree of the fuzzer's own, made once.
void MountData() {
    static const bool mounted = [] {
        const std::filesystem::path root = "/tmp/name-lists-fuzzer-" + std::to_string(getpid());
        std::filesystem::create_directories(root / "data/others");
        zel::MountHostFolders("/", {root.string()}, zel::Access::Writable);
        zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
        return true;
    }();
    (void)mounted;
}

/// The file as it is, or with its header's checksum made right for what follows it, so that the lists are read.
std::string WithChecksum(std::string file, bool mend) {
    if (!mend || file.size() < kHeaderSize)
        return file;
    const std::uint32_t crc = zel_crc32(0, zel::AsBytes(std::string_view(file).substr(kHeaderSize)));
    for (std::size_t i = 0; i < sizeof crc; ++i)
        file[3 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return file;
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-name-lists. Weak, since the folder's test binary holds the JSON
/// fuzzer's too. The first byte says whether each header's checksum is mended; then come the forbidden words' file
/// and the whitelist, parted by kBetweenFiles. The names tried are pieces of both files.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MountData();
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = std::min(input.find(kBetweenFiles), input.size());
    const std::string taboo = WithChecksum(std::string(input.substr(0, split)), data[0] & 1);
    const std::string whitelist =
        WithChecksum(std::string(input.substr(std::min(split + kBetweenFiles.size(), input.size()))), data[0] & 2);
    zel::WriteFile(kTabooPath, taboo);
    zel::WriteFile(kWhitelistPath, whitelist);

    NameWordFilter filter;
    filter.LoadFiles();
    std::size_t tried = 0;
    for (const std::string_view file : {std::string_view(taboo), std::string_view(whitelist)}) {
        const std::string_view body = file.substr(std::min(kHeaderSize, file.size()));
        for (const std::string_view line : platform::SplitTokens(body, "\n")) {
            for (const std::string_view field : platform::SplitTokens(line, ",")) {
                if (tried++ == kMostNames)
                    return 0;
                filter.IsTaboo(field.substr(0, kLongestName));
            }
        }
    }
    return 0;
}
