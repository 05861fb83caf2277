/*
 * Edits the typed word as a list of whole characters, so that deleting and converting never split
 * a two-byte one, and joins them for the search or for display.
 */
#include "scene/sub_monitor/search/search_input.h"

#include "platform/text/sjis.h"

namespace {

constexpr std::string_view kSpace = " ";

}  // namespace

namespace scene {

bool SearchInput::Append(std::string_view character) {
    if (m_characters.size() >= kMaxCharacters)
        return false;
    m_characters.emplace_back(character);
    return true;
}

bool SearchInput::AppendSpace() {
    // Comparing the whole last element finds a space without mistaking part of a two-byte
    // character for one.
    if (m_characters.empty() || m_characters.back() == kSpace)
        return false;
    return Append(kSpace);
}

bool SearchInput::DeleteLast() {
    if (m_characters.empty())
        return false;
    m_characters.pop_back();
    return true;
}

bool SearchInput::ConvertLast(const ConversionMap& map) {
    if (m_characters.empty())
        return false;
    const auto found = map.find(m_characters.back());
    // A last character without a partner stays as it is, and the caller learns that nothing
    // changed.
    if (found == map.end())
        return false;
    m_characters.back() = found->second;
    return true;
}

std::string SearchInput::Join() const {
    std::string text;
    for (const std::string& character : m_characters)
        text += character;
    return text;
}

std::string SearchInput::JoinForDisplay() const {
    static const std::string_view kWideSpace = "　"_sjis;
    static const std::string_view kVoicedU = "ヴ"_sjis;
    static const std::string kVoicedUShown = std::string("う"_sjis) + "\"";
    std::string text;
    for (const std::string& character : m_characters) {
        // Only the display is altered here; Join keeps the single space for the search.
        if (character == kSpace)
            text.append(kWideSpace).append(kSpace);
        else if (character == kVoicedU)
            text += kVoicedUShown;
        else
            text += character;
    }
    return text;
}

}  // namespace scene
