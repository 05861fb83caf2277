#include "gamedata/node_reader.h"

#include <utility>

#include "platform/region.h"
#include "platform/text/characters.h"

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
    return std::string(platform::CutToBytes(node.GetSjis(path), maxBytes));
}

bool OverrideWithServiceText(platform::PropertyNode node, std::string_view path, std::string& text) {
    std::string sent;
    if (!node.ReadSjis(path, sent) || sent.empty() || sent.size() > kMaxTextBytes)
        return false;
    text = std::move(sent);
    return true;
}

std::uint32_t ReadServiceTime(platform::PropertyNode node, std::string_view path) {
    constexpr std::uint64_t kMillisecondsPerSecond = 1000;
    return static_cast<std::uint32_t>(node.Get<std::uint64_t>(path) / kMillisecondsPerSecond);
}

}  // namespace gamedata
