#include "platform/text/markup.h"

#include "platform/text/characters.h"

namespace {

/// The size of the tag that the text begins with; 0 when there is none. A tag does not span lines.
std::size_t TagSize(std::string_view text) {
    if (!text.starts_with('['))
        return 0;
    const std::size_t close = platform::FindSjis(text, "]");
    return close < text.find_first_of("\r\n") ? close + 1 : 0;
}

}  // namespace

namespace platform {

std::string EscapeMarkup(std::string_view text, CodePage codePage) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const std::string_view character : Characters(text, codePage))
        escaped += character == "[" ? "[[" : character;
    // A lead byte without its second byte would swallow the bracket of the tag that follows the text.
    if (CountCharacters(escaped + '[', codePage) == CountCharacters(escaped, codePage))
        escaped.resize(CutToBytes(escaped, escaped.size() - 1, codePage).size());
    return escaped;
}

}  // namespace platform

std::string StripTags(std::string_view text, std::size_t maxBytes) {
    std::string plain;
    while (!text.empty()) {
        std::size_t size = TagSize(text);
        if (size == 0) {
            size = platform::CharacterSize(text);
            plain += text.substr(0, size);
        }
        text.remove_prefix(size);
    }
    return std::string(platform::CutToBytes(plain, maxBytes));
}
