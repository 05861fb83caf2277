/*
 * Builds and keeps up to date the player's view of a group of stamp sheets. FindStampSheetEntry
 * looks for the event entry that lists a stamp, BuildStampSheet turns each piece of its text into
 * a slot, and UpdateStampSheetProgress later reads the counts again and takes what was gained off
 * the stamps left. The state lives in the caller's StampSheetData, whose sheetId tells which entry
 * it was built from. Progress is measured against the counts of the last refresh, so the data must
 * be built first.
 */
#include "gamedata/stamps/stamp_sheet_data.h"

#include <algorithm>

#include "gamedata/credit_state.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/stamps/stamp_sheet.h"
#include "platform/config.h"
#include "platform/region.h"
#include "platform/text/characters.h"
#include "platform/text/sjis.h"
#include "platform/text/strings.h"

namespace {

constexpr int kGroupEntryKind = 9;

// The limit codes that are no number of stamps.
constexpr int kLimitByModeAndCabinet = -1;
constexpr int kLimitByBlasterMode = -2;
constexpr int kStampsPerGeneratedItem = 3;

/// "id#picture#kind#content".
struct StampPiece {
    std::uint32_t id;
    std::string image;
    std::string kind;
    std::string content;
};

// A piece with fewer than four fields is padded with empty ones, so the four reads below stay in
// range. An id that is no number becomes 0.
std::vector<StampPiece> ReadPieces(const ExtendEntry& entry) {
    std::vector<StampPiece> pieces;
    for (const std::string& piece : SplitString(entry.param_str_1, ",")) {
        std::vector<std::string> fields = SplitString(piece, "#");
        fields.resize(4);
        pieces.push_back(
            {static_cast<std::uint32_t>(platform::ParseInt(fields[0]).value_or(0)), fields[1], fields[2], fields[3]});
    }
    return pieces;
}

// The content of a "c" piece is its title as it stands, while that of an "e" piece is a music id,
// whose novice chart gives title and artist. Other kinds leave the title empty.
StampSheetSlot MakeSlot(const StampPiece& piece) {
    StampSheetSlot slot{.id = piece.id, .image = piece.image};
    if (piece.kind == "c")
        slot.title = piece.content;
    const MusicInfoEntry* music =
        piece.kind == "e" ? FindMusic(platform::ParseInt(piece.content).value_or(gamedata::kNoMusic)) : nullptr;
    if (music) {
        slot.title = GetChartTitle(*music, gamedata::kChartNovice, true);
        slot.subTitle = GetChartArtist(*music, gamedata::kChartNovice);
        if (gamedata::IsAnyJacketMasked(*music))
            slot.image = "sheet_track_dummy";
    }
    return slot;
}

/// Gives the slot's sheet; nothing when it has no definition.
std::optional<StampSheet> Refresh(StampSheetSlot& slot) {
    // The count is read before the definition is looked up, so it is fresh even when nothing is
    // returned.
    slot.refreshed = true;
    slot.ownedCount =
        static_cast<int>(gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::StampSheet, slot.id));
    const ExtendEntry* definition = gamedata::FindStampDefinition(slot.id);
    if (!definition)
        return std::nullopt;
    StampSheet sheet;
    sheet.Build(definition);
    slot.ruleFlag = sheet.prerequisitesMet;
    return sheet;
}

std::string FillText(std::string_view text) {
    const bool japanese = platform::IsJapanRegion();
    const std::string_view stampLine =
        japanese ? "獲得したスタンプ： 残り{StampNum}個"_sjis : "{StampNum} stamp(s) left.";
    // The stamp line goes in first and brings its own "{StampNum}", which stays for the view to
    // fill. In Shift JIS the second byte of a character can equal a brace, hence the replacement
    // that knows the encoding.
    return StrReplaceSjis(StrReplaceSjis(text, "{TextStamp}", stampLine), "{TextTerm}",
                          japanese ? "期間"_sjis : "Term");
}

std::optional<int> GetStampLimit(int code) {
    const gamedata::GameMode mode = CurrentGameMode();
    const auto paidItems =
        std::ranges::count(gamedata::GetPlayerInfo().generatedItems, false, &gamedata::GeneratedItem::fromTicket);
    // Each generated item that is not from a ticket adds three stamps to a base of one: two such
    // items give 3 * 2 + 1 = 7, and the codes below can raise that. A positive code is itself the
    // limit; 0 and the other negative codes mean no limit.
    const int base = kStampsPerGeneratedItem * static_cast<int>(paidItems) + 1;
    if (code == kLimitByModeAndCabinet)
        return base + (mode > gamedata::GameMode::Friend ? 1 : 0) + (IsAppModeWLK() ? 1 : 0);
    if (code == kLimitByBlasterMode)
        return base + (mode == gamedata::GameMode::Reserved || mode == gamedata::GameMode::Blaster ? 1 : 0);
    return code > 0 ? std::optional(code) : std::nullopt;
}

}  // namespace

bool UpdateStampSheet(std::uint32_t stampId, StampSheetData& data) {
    if (!gamedata::GetPlayerInfo().hasCard)
        return false;
    const ExtendEntry* entry = FindStampSheetEntry(stampId);
    if (!entry) {
        ResetStampSheet(data);
        return false;
    }
    // When the data already belongs to this entry it is kept, with its counts and stamps left;
    // building again would start the limit afresh.
    return entry->extend_id == data.sheetId || BuildStampSheet(data, *entry);
}

const ExtendEntry* FindStampSheetEntry(std::uint32_t stampId) {
    for (const ExtendEntry& entry : gamedata::GameData<CExtendGameData>().GetEntries(gamedata::kExtendTypeEvent)) {
        if (entry.param_num_1 != kGroupEntryKind)
            continue;
        if (const bool entrantsOnly = entry.param_num_3 == 1; entrantsOnly && gamedata::GetPlayerInfo().ztcId.empty())
            return nullptr;
        if (std::ranges::count(ReadPieces(entry), stampId, &StampPiece::id) > 0)
            return &entry;
    }
    return nullptr;
}

// The sheetId is set only once every slot is made. A build that stops halfway leaves it empty, so
// the next UpdateStampSheet does not take the partial data for a finished group.
bool BuildStampSheet(StampSheetData& data, const ExtendEntry& entry) {
    ResetStampSheet(data);
    for (const StampPiece& piece : ReadPieces(entry)) {
        StampSheetSlot slot = MakeSlot(piece);
        const std::optional<StampSheet> sheet = Refresh(slot);
        if (!sheet)
            return false;
        slot.requiredCount = sheet->cellCount;
        data.slots.push_back(slot);
    }
    data.title = platform::IsJapanRegion() ? entry.param_str_2 : entry.param_str_3;
    data.text = FillText(entry.param_str_4);
    data.backgroundImage = entry.param_str_5;
    data.sheetId = entry.extend_id;
    const std::optional<int> limit = GetStampLimit(entry.param_num_2);
    data.hasLimit = limit.has_value();
    data.stampsLeft = limit.value_or(data.stampsLeft);
    return true;
}

void UpdateStampSheetProgress(StampSheetData& data) {
    for (StampSheetSlot& slot : data.slots) {
        // Refresh overwrites the count, so the old one has to be saved first. With 3 stamps left,
        // a slot that goes from 4 to 6 leaves 1. If several slots gain in one pass, the last in
        // order is remembered.
        const std::int64_t before = slot.ownedCount;
        Refresh(slot);
        if (const std::int64_t gained = slot.ownedCount - before; data.hasLimit && gained > 0) {
            data.stampsLeft = static_cast<int>(std::max<std::int64_t>(data.stampsLeft - gained, 0));
            data.lastSlotId = slot.id;
        }
    }
    // Full sheets end the limit. Otherwise, stamps left under a limit clear the shown flag, and in
    // the remaining cases the last slot is written to the group's item, provided the data was
    // built.
    if (std::ranges::all_of(data.slots,
                            [](const StampSheetSlot& slot) { return slot.ownedCount >= slot.requiredCount; }))
        data.hasLimit = false;
    else if (data.hasLimit && data.stampsLeft > 0)
        data.shownFlag = false;
    else if (data.sheetId)
        gamedata::GetPlayerItems().SetItem(gamedata::ItemType::StampSheet, *data.sheetId, data.lastSlotId);
}

void ResetStampSheet(StampSheetData& data) {
    // The right side is complete before it is assigned, so the two kept values survive while all
    // else, the sheetId included, returns to its default.
    data = {.lastSlotId = data.lastSlotId, .stampsLeft = data.stampsLeft};
}
