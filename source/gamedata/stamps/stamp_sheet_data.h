#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ExtendEntry;

// The overview of a group of stamp sheets, from which the player picks those to stamp. Main thread only.

/// One sheet of the group.
struct StampSheetSlot {
    std::uint32_t id = 0;
    std::string image;
    std::string title;
    std::string subTitle;  ///< A track's artist.
    bool refreshed = false;
    int requiredCount = 0;
    int ownedCount = 0;
    bool ruleFlag = true;  ///< Its prerequisites are met.
};

struct StampSheetData {
    bool shownFlag = false;
    std::vector<StampSheetSlot> slots;
    std::string title;
    std::string text;  ///< The view puts `stampsLeft` in the place of "{StampNum}".
    std::string backgroundImage = "bg_stamp_default";
    std::optional<std::uint32_t> sheetId;  ///< Of the entry that all this was built from.
    std::uint32_t lastSlotId = 0;          ///< The last whose count went up.
    int stampsLeft = 0;
    bool hasLimit = false;
};

/// Makes the data that of the group which holds a stamp; false when none does, or its entry is faulty.
bool UpdateStampSheet(std::uint32_t stampId, StampSheetData& data);
const ExtendEntry* FindStampSheetEntry(std::uint32_t stampId);
/// False when one of the group's sheets has no definition.
bool BuildStampSheet(StampSheetData& data, const ExtendEntry& entry);
/// Takes the counts from the player's items. Once no stamp is left, the group's item remembers the last slot.
void UpdateStampSheetProgress(StampSheetData& data);
void ResetStampSheet(StampSheetData& data);
