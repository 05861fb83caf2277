#pragma once

#include <map>
#include <span>
#include <string_view>

// The soft keyboard's two pages of keys and the conversions of its three mark keys. Texts are code page 932.

enum class KeyKind : int {
    Character = 0,
    Space = 1,
    PageSwitch = 2,
    Delete = 3,
    VoicedMark = 4,
    SemiVoicedMark = 5,
    SmallForm = 6
};

struct KeyEntry {
    KeyKind kind;
    std::string_view text;
    const char* clip;
    int index;  ///< Over both pages.
};

namespace scene {

inline constexpr int kKeyboardKeyCount = 92;
inline constexpr int kJapanesePage = 0;
inline constexpr int kEnglishPage = 1;

std::span<const KeyEntry> GetKeyTable(int page);
/// The clip that holds a page's keys.
const char* GetKeyboardPageClip(int page);

using ConversionMap = std::map<std::string_view, std::string_view>;
const ConversionMap& GetVoicedMarkMap();
const ConversionMap& GetSemiVoicedMarkMap();
const ConversionMap& GetSmallFormMap();

}  // namespace scene
