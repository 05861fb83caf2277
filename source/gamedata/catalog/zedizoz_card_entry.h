#pragma once

#include <cstdint>
#include <string>

namespace platform {
class PropertyNode;
}

/// A character card that the cabinet can print. Texts are code page 932.
struct ZedizozCardEntry {
    static constexpr std::uint32_t kNoType = 0xFFFFFFFF;

    int id = -1;
    std::uint32_t version = 0;
    std::uint32_t volume_type = 0;
    std::uint8_t volume = 0;
    std::uint8_t volume_id = 0;    ///< Its number in the volume.
    std::uint8_t volume_size = 0;  ///< Not in the file: the catalogue works it out.
    std::uint32_t rarity = 0;
    std::uint32_t type = kNoType;
    std::uint8_t type_id = 0;
    std::string title;
    std::string illustrator;
    std::string texture;
    std::uint8_t copyright = 0;
    std::uint16_t year = 0;
    std::uint32_t frame = 0;
    std::uint8_t valid = 0;
    int appeal_card_id = 0;
    int character_id = 0;
    std::int16_t bright = 0;
    int hp = 0;
    int atk = 0;
    int spd = 0;
    int crt = 0;
};

/// One "card" node of the catalogue file; what is missing reads as 0 or empty.
ZedizozCardEntry ReadZedizozCardEntry(platform::PropertyNode card);
std::string GetZedizozCardSmallTexture(const ZedizozCardEntry& entry);
/// The card's brightness, raised when the printer is set to print brighter.
std::int16_t GetZedizozCardPrintBright(const ZedizozCardEntry& entry);
