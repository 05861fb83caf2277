/*
 * Turns one card node into a ZedizozCardEntry and derives two values for display and print from
 * such an entry. The id comes from the card node itself, the rest from its info child. The two
 * getters leave the entry unchanged.
 */
#include "gamedata/catalog/zedizoz_card_entry.h"

#include <algorithm>

#include "gamedata/node_reader.h"
#include "gamedata/settings/cabinet_devices.h"

namespace {

constexpr std::size_t kMaxNameBytes = 63;
constexpr std::size_t kMaxTextureBytes = 31;
constexpr std::int16_t kMinBright = -100;
constexpr std::int16_t kMaxBright = 101;
// A mask for the setting flags, not a bit number: flags of 3 contain it, flags of 1 or 4 do not.
constexpr std::uint8_t kPrintBrighterFlag = 2;
constexpr int kBrighterBy = 3;

}  // namespace

ZedizozCardEntry ReadZedizozCardEntry(platform::PropertyNode card) {
    platform::PropertyNode info = card.Find("info");
    // Reads one byte even for the wider fields, such as version and type, so these hold 0 to 255
    // and type never ends up as kNoType.
    const auto byte = [info](std::string_view name) { return info.Get<std::uint8_t>(name); };
    return {
        .id = card.Get("id@"),
        .version = byte("version"),
        .volume_type = byte("volume_type"),
        .volume = byte("volume"),
        .volume_id = byte("volume_id"),
        .rarity = byte("rarity"),
        .type = byte("type"),
        .type_id = byte("type_id"),
        .title = gamedata::ReadStoredText(info, "title", kMaxNameBytes),
        .illustrator = gamedata::ReadStoredText(info, "illustrator", kMaxNameBytes),
        .texture = gamedata::ReadStoredText(info, "texture", kMaxTextureBytes),
        .copyright = byte("copyright"),
        .year = info.Get<std::uint16_t>("year"),
        .frame = byte("frame"),
        .valid = byte("valid"),
        .appeal_card_id = info.Get("appeal_card_id"),
        .character_id = info.Get("character_id"),
        .bright = std::clamp(info.Get<std::int16_t>("bright"), kMinBright, kMaxBright),
        .hp = info.Get("hp"),
        .atk = info.Get("atk"),
        .spd = info.Get("spd"),
        .crt = info.Get("crt"),
    };
}

std::string GetZedizozCardSmallTexture(const ZedizozCardEntry& entry) {
    return entry.texture + "_s";
}

std::int16_t GetZedizozCardPrintBright(const ZedizozCardEntry& entry) {
    gamedata::ICabinetDevices* devices = gamedata::GetCabinetDevices();
    const bool brighter = devices && (devices->GetPrintSettingFlags() & kPrintBrighterFlag) != 0;
    // Added to the value already limited at reading: 50 becomes 53. Without cabinet devices it
    // stays 50.
    return static_cast<std::int16_t>(entry.bright + (brighter ? kBrighterBy : 0));
}
