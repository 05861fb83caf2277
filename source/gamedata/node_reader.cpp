/*
 * Turns the nodes of stored tables and service replies into the values that records keep. Texts
 * are cut or refused by their size in bytes, while times and counts are forced into a range that a
 * record can hold. The functions share no state, and a number out of range is logged and replaced
 * instead of failing the read.
 */
#include "gamedata/node_reader.h"

#include <limits>
#include <utility>

#include "host/zel/log.h"
#include "platform/region.h"
#include "platform/text/characters.h"

namespace {

constexpr const char* kLogCategory = "ServiceReply";

}  // namespace

namespace gamedata {

std::string ReadStoredText(platform::PropertyNode node, std::string_view path, std::size_t maxBytes) {
    return std::string(platform::CutToBytes(node.GetText(path), maxBytes));
}

std::string ReadRegionText(platform::PropertyNode node, std::string_view path, std::size_t maxBytes) {
    if (platform::IsJapanRegion()) {
        if (std::string japanese = ReadStoredText(node, "ja@", maxBytes); !japanese.empty())
            return japanese;
    }
    return ReadStoredText(node, path, maxBytes);
}

std::string ReadServiceText(platform::PropertyNode node, std::string_view path, std::size_t maxBytes) {
    // The limit applies after the conversion: a kana takes three bytes in UTF-8 but two in code
    // page 932.
    return std::string(platform::CutToBytes(node.GetSjis(path), maxBytes));
}

bool OverrideWithServiceText(platform::PropertyNode node, std::string_view path, std::string& text) {
    std::string sent;
    // Reading into `sent` first leaves `text` untouched on failure. 255 bytes are accepted, while
    // 256 are refused and not cut.
    if (!node.ReadSjis(path, sent) || sent.empty() || sent.size() > kMaxTextBytes)
        return false;
    text = std::move(sent);
    return true;
}

std::uint32_t ReadServiceTime(platform::PropertyNode node, std::string_view path) {
    constexpr std::uint64_t kMillisecondsPerSecond = 1000;
    constexpr std::uint64_t kLastSecond = std::numeric_limits<std::uint32_t>::max();
    const std::uint64_t milliseconds = node.Get<std::uint64_t>(path);
    // Comparing whole seconds keeps the last partial second: 4294967295999 ms gives 4294967295,
    // while 4294967296000 ms is one second too many and would wrap to 0 in the cast.
    if (milliseconds / kMillisecondsPerSecond <= kLastSecond)
        return static_cast<std::uint32_t>(milliseconds / kMillisecondsPerSecond);
    zel_log_warning(kLogCategory, "%.*s/%.*s: %llu ms is past the last second that the game keeps; read as %llu s",
                    static_cast<int>(node.GetName().size()), node.GetName().data(), static_cast<int>(path.size()),
                    path.data(), static_cast<unsigned long long>(milliseconds),
                    static_cast<unsigned long long>(kLastSecond));
    return static_cast<std::uint32_t>(kLastSecond);
}

// `reply` is used for the log alone and does not affect the lookup.
std::int32_t ReadServiceCount(platform::PropertyNode node, std::string_view path, std::string_view reply) {
    const std::int32_t count = node.Get<std::int32_t>(path);
    if (count >= 0)
        return count;
    zel_log_warning(kLogCategory, "%.*s: %.*s is %d, below 0; read as 0", static_cast<int>(reply.size()), reply.data(),
                    static_cast<int>(path.size()), path.data(), count);
    return 0;
}

}  // namespace gamedata
