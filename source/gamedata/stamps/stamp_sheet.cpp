/*
 * Builds stamp sheets from the event entries and stores the player's progress on them. A caller
 * picks a sheet by its index in the sorted list of one kind, has it built and checked, and later
 * applies progress to the item behind it. The link between these steps is `state`, which depends
 * on the kind: the bit of a week, 1 or 0 for a daily sheet, otherwise the result of the
 * requirement. Building a daily sheet also advances the player's stored counter and date, so it is
 * more than a read.
 */
#include "gamedata/stamps/stamp_sheet.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/zel/time.h"
#include "platform/region.h"
#include "platform/text/characters.h"
#include "platform/text/sjis.h"
#include "platform/text/strings.h"

namespace {

using enum gamedata::StampSheetKind;

constexpr std::size_t kMaxDefinitionBytes = 1024;
constexpr std::size_t kMaxImageNameBytes = 31;
// The hour at which a new day begins for daily stamps.
constexpr int kDayStartHour = 5;
/// Only for entrants of the championship, like the grouped sheets that are marked as restricted.
constexpr int kChampionshipSheetId = 344;

// A period lasts until the recorded laps are cleared.
constexpr int kLapIdStep = 10000;
// Sheets that allow more stamps per period than this record no laps.
constexpr int kMostRecordedLaps = 10;
// From this number on, recorded laps are not even looked up.
constexpr int kUnlimitedStamps = 12;

std::span<const ExtendEntry> EventEntries() {
    return gamedata::GameData<CExtendGameData>().GetEntries(gamedata::kExtendTypeEvent);
}

bool IsValidCellCount(int count) {
    constexpr int kSmallSheets[] = {1, 3, 4, 5, 10, 15, 20, 25};
    // The accepted counts are all above 0, so a sheet that was read successfully can be used as a
    // divisor.
    return std::ranges::count(kSmallSheets, count) > 0 || (count >= 30 && count <= 100);
}

/// A sheet with only what the entry's numbers say; a cleared one when they define none.
StampSheet ReadShape(const ExtendEntry& entry) {
    const gamedata::StampSheetKind kind{entry.param_num_1};
    if (entry.extend_id == ExtendEntry{}.extend_id || !IsValidCellCount(entry.param_num_2) ||
        (kind != Plain && kind != Daily && kind != Weekly && kind != Grouped))
        return {};

    StampSheet sheet{.kind = kind, .id = static_cast<int>(entry.extend_id), .cellCount = entry.param_num_2};
    // The entry's numbers change their meaning with the kind: the fourth is a reward code here and
    // the stamps per period below. Weekly sheets keep the defaults for periods and rounds.
    if (kind == Weekly) {
        constexpr std::string_view kRewardLetters = "bbace";
        const auto code = static_cast<std::size_t>(entry.param_num_4);
        sheet.weeklyBaseAmount = std::max(entry.param_num_3, 0);
        // Codes 0 to 4 give b, b, a, c and e. A negative code became a huge unsigned one and falls
        // back to the first letter, as does any code that is too high.
        sheet.weeklyRewardLetter = kRewardLetters[code < kRewardLetters.size() ? code : 0];
        sheet.weeklyRewardCount = std::max(entry.param_num_5, 1);
        return sheet;
    }
    sheet.stampsPerPeriod = std::max(entry.param_num_4, 1);
    // Grouped sheets have a single round, because their fifth number marks a restriction instead,
    // as GetStampSheet reads it.
    sheet.rounds = kind == Grouped ? 1 : std::max(entry.param_num_5, 1);
    sheet.dailyMaximum = kind == Daily ? std::max(entry.param_num_3, 1) : 1;
    return sheet;
}

/// From "first,second".
void ReadImages(std::string_view clause, StampSheet& sheet) {
    const std::size_t comma = clause.find(',');
    // A missing comma is npos and fails the length check as well.
    if (comma == 0 || comma > kMaxImageNameBytes)
        return;
    // Taking the first word drops whatever follows the second name. Both names are checked before
    // either is stored, so the sheet has two images or none.
    const std::vector<std::string> words = SplitSearchWords(clause.substr(comma + 1));
    if (words.empty() || words.front().size() > kMaxImageNameBytes)
        return;
    sheet.firstImage = clause.substr(0, comma);
    sheet.secondImage = words.front();
}

PlayerItem* FindSheetItem(int sheetId) {
    return gamedata::GetPlayerItems().FindItem(gamedata::ItemType::StampSheet, sheetId);
}

bool IsFull(const StampSheet& sheet, std::uint32_t stamps) {
    // A sheet with 10 cells and 3 rounds is full at 30 stamps.
    return stamps >= std::int64_t{sheet.cellCount} * sheet.rounds;
}

// Looks for the first cell with a date whose seven days include the present. Cell 3 gives 8, or 0
// when that bit is already set in the player's item.
int GetDueWeekBit(const StampSheet& sheet) {
    constexpr int kWeekBits = 32;
    const std::int64_t now = gamedata::GetWallClockTime();
    const auto isThisWeek = [&](std::int64_t start) {
        return start <= now && now < start + gamedata::kDaysPerWeek * gamedata::kSecondsPerDay;
    };
    // The item's value has one bit per week, so cells from the 33rd on can't be stamped.
    for (int cell = 0; cell < std::min(sheet.cellCount, kWeekBits); ++cell) {
        if (std::ranges::any_of(sheet.cells[cell].dates, isThisWeek))
            return static_cast<int>(
                1u << cell & ~gamedata::GetPlayerItems().GetOwnedParam(gamedata::ItemType::StampSheet, sheet.id));
    }
    return 0;
}

int ToCalendarStamp(const ZelDate& date) {
    // The digits read as year, month, day and hour: month 3, day 5, hour 7 ends in 030507. This
    // fits an int through the year 2146.
    return date.year * 1000000 + date.month * 10000 + date.day * 100 + date.hour;
}

ZelDate FromCalendarStamp(int stamp) {
    return {.year = stamp / 1000000, .month = stamp / 10000 % 100, .day = stamp / 100 % 100, .hour = stamp % 100};
}

// Credits the days since the stored date, up to the sheet's maximum. A counter of 1 after two days
// with a maximum of 2 becomes 2. An item that isn't owned yet starts at the maximum.
int UpdateDailyCounter(const StampSheet& sheet) {
    const std::uint32_t now = gamedata::GetWallClockTime();
    if (const PlayerItem* item = FindSheetItem(sheet.id)) {
        const std::int64_t grown =
            std::int64_t{gamedata::GetPlayerParam(gamedata::Param::DailyStampCount)} + GetDaysSinceStamp(now);
        const auto count = static_cast<int>(std::clamp<std::int64_t>(grown, 0, sheet.dailyMaximum));
        gamedata::SetPlayerParam(gamedata::Param::DailyStampCount, item->IsOwned() ? count : sheet.dailyMaximum);
    }
    // Stored after the days were counted, since the count is taken from the old date. A second
    // call on the same day then adds nothing.
    gamedata::SetPlayerParam(gamedata::Param::DailyStampDate, ToCalendarStamp(zel_time_to_date(now)));
    return gamedata::GetPlayerParam(gamedata::Param::DailyStampCount);
}

// Only the named sheet's numbers are read: sheets may name each other, and building one moves the daily counter.
bool IsNamedSheetComplete(int sheetId) {
    const ExtendEntry* definition = gamedata::FindStampDefinition(sheetId);
    // A sheet that isn't defined holds nothing back.
    if (!definition)
        return true;
    const StampSheet named = ReadShape(*definition);
    const PlayerItem* item = FindSheetItem(sheetId);
    // A weekly sheet's value is a set of bits and not a number of stamps, so it can't be measured
    // for fullness.
    return named.kind != Weekly && item && item->IsOwned() && IsFull(named, item->param);
}

bool HoldsPrerequisite(char letter, int number) {
    const CPlayerItemGameData& items = gamedata::GetPlayerItems();
    switch (letter) {
        case 'M':
        case 'm': return items.GetItemParam(gamedata::ItemType::Music, number, letter == 'M') == 0;
        case 'X':
        case 'x': return IsNamedSheetComplete(number);
        // The last digit names a chart, but only the first chart has ever been looked at.
        case 'E': return items.GetItemParam(gamedata::ItemType::Music, number / 10, true) % 2 == 0;
        // Unknown letters don't block a sheet.
        default: return true;
    }
}

int LapId(int sheetId, int lap) {
    // Lap 2 of sheet 344 is 20344; lap 0 is the sheet's id itself.
    return static_cast<int>(sheetId + std::int64_t{kLapIdStep} * lap);
}

bool IsLapRecorded(int lapId) {
    return gamedata::PlayerParamListContains(gamedata::ParamRecord::StampSheetLaps, lapId);
}

void RecordLap(int lapId) {
    constexpr gamedata::ParamRun kLaps{gamedata::ParamRecord::StampSheetLaps};
    // Once the lap is in a free slot, the lookup finds it and ends the loop, so it is stored once.
    // When all slots are taken, nothing is recorded.
    for (int slot = 0; slot < kLaps.count && !IsLapRecorded(lapId); ++slot) {
        if (gamedata::GetPlayerParam(kLaps[slot]) == 0)
            gamedata::SetPlayerParam(kLaps[slot], lapId);
    }
}

std::vector<const ExtendEntry*> ListDefinitions(gamedata::StampSheetKind kind) {
    std::vector<const ExtendEntry*> definitions;
    for (const ExtendEntry& entry : EventEntries()) {
        if (gamedata::StampSheetKind{entry.param_num_1} == kind)
            definitions.push_back(&entry);
    }
    // The index passed to GetStampSheet refers to this order, and ids settle ties.
    std::ranges::stable_sort(definitions, {},
                             [](const ExtendEntry* entry) { return std::tie(entry->param_num_3, entry->extend_id); });
    return definitions;
}

}  // namespace

void StampSheet::Build(const ExtendEntry* definition) {
    *this = definition ? ReadShape(*definition) : StampSheet{};
    if (kind == None)
        return;

    // Full-width spaces become plain ones, so that the parsing below has one kind of blank to deal
    // with.
    std::string text =
        StrReplaceSjis(platform::CutToBytes(definition->param_str_5, kMaxDefinitionBytes), "　"_sjis, " ");
    const std::size_t requirement = text.find("req:");
    constexpr std::string_view kImageClause = "img:";
    if (const std::size_t images = text.find(kImageClause); images != std::string::npos) {
        ReadImages(std::string_view(text).substr(images + kImageClause.size()), *this);
        // Cutting the images off keeps them out of the cell parsing. With a requirement in the
        // text nothing is cut, so its position found above remains valid.
        if (requirement == std::string::npos)
            text.resize(images);
    }
    cells.resize(cellCount);
    for (int index = 0; index < cellCount; ++index)
        cells[index].Parse(text, index);

    if (kind == Weekly)
        state = GetDueWeekBit(*this);
    else if (kind == Daily)
        state = UpdateDailyCounter(*this) > 0 ? 1 : 0;
    else
        state = requirement == std::string::npos ? 1 : EvaluateRequirement(text.substr(requirement));

    // Reads the definition's full text, so entries beyond the byte limit still count.
    prerequisitesMet = CheckPrerequisites(definition->param_str_5);
    name = platform::IsJapanRegion() ? definition->param_str_1 : definition->param_str_2;
    secondText = platform::IsJapanRegion() ? definition->param_str_3 : definition->param_str_4;
}

bool StampSheet::CheckPrerequisites(const std::string& text) {
    // This also finds the end of "10:r:", on which the service's texts may rely.
    constexpr std::string_view kEntry = "0:r:";
    // All entries must hold. One without both a letter and a number is passed over.
    for (std::size_t at = text.find(kEntry); at != std::string::npos; at = text.find(kEntry, at + 1)) {
        char letter = 0;
        int number = 0;
        if (std::sscanf(text.c_str() + at + kEntry.size(), "%c%d", &letter, &number) == 2 &&
            !HoldsPrerequisite(letter, number))
            return false;
    }
    return true;
}

const StampSheetCell& StampSheet::GetCell(int index) const {
    static const StampSheetCell empty;
    // The shared empty cell lets callers keep the reference for any index.
    return index >= 0 && index < std::ssize(cells) ? cells[index] : empty;
}

std::optional<std::uint32_t> StampSheet::ApplyProgress(bool forced) const {
    int lap = 0;
    // Finds the first lap not yet recorded: with 0 and 1 recorded it stops at 2, which is refused
    // below when the sheet allows two per period.
    while (stampsPerPeriod < kUnlimitedStamps && lap < kUnlimitedStamps - 1 && IsLapRecorded(LapId(id, lap)))
        ++lap;
    PlayerItem* item = FindSheetItem(id);
    if (!gamedata::GetPlayerInfo().hasCard || !item)
        return std::nullopt;
    const std::uint32_t current = item->IsOwned() ? item->param : 0;
    // Forcing skips the limits, but not the need for a card and an item. A sheet with 0 cells
    // counts as full and so never reaches the division at the end.
    if (!forced && (lap >= stampsPerPeriod || IsFull(*this, current)))
        return std::nullopt;

    // Opened before its value is set, and with `current` taken as 0, so an old value of an unowned
    // item isn't carried on.
    if (!item->IsOwned())
        item->Open();
    // A weekly sheet's last bit is the sign bit.
    if (state > 0 || (state != 0 && kind == Weekly))
        CPlayerItemGameData::SetItemParam(*item, forced ? current | state : current + 1);
    if (stampsPerPeriod <= kMostRecordedLaps)
        RecordLap(LapId(id, lap));
    // Describes the progress before this call: the raw value when forced, otherwise the cell that
    // was stamped. A value of 12 on 10 cells gives cell 2.
    return forced ? current : current % cellCount;
}

int StampSheet::NextCell() const {
    const PlayerItem* item = FindSheetItem(id);
    const std::uint32_t current = item && item->IsOwned() ? item->param : 0;
    return cellCount > 0 ? static_cast<int>(current % static_cast<std::uint32_t>(cellCount)) : 0;
}

int CountStampSheets(gamedata::StampSheetKind kind) {
    if (gamedata::GetOperationMode() == gamedata::OperationMode::Tournament || !gamedata::GetPlayerInfo().hasCard)
        return 0;
    // Counts definitions, not usable sheets, so GetStampSheet can still refuse an index below this
    // number.
    return static_cast<int>(ListDefinitions(kind).size());
}

bool GetStampSheet(int index, StampSheet* sheet, gamedata::StampSheetKind kind) {
    const std::vector<const ExtendEntry*> definitions = ListDefinitions(kind);
    if (!gamedata::GetPlayerInfo().hasCard || index < 0 || index >= std::ssize(definitions))
        return false;
    // Without a sheet to fill, this merely tells whether the index exists.
    if (!sheet)
        return true;

    sheet->Build(definitions[index]);
    const bool restricted =
        sheet->id == kChampionshipSheetId || (kind == Grouped && definitions[index]->param_num_5 == 1);
    // Daily and weekly sheets remain usable with a state of 0, when no stamp is due; other kinds
    // need a met requirement.
    const bool usable = sheet->kind != None && sheet->prerequisitesMet &&
                        (sheet->state != 0 || kind == Daily || kind == Weekly) &&
                        (!restricted || !gamedata::GetPlayerInfo().ztcId.empty());
    // Callers get an empty sheet instead of a half-valid one, though a daily counter has already
    // moved by then.
    if (!usable)
        sheet->Clear();
    return usable;
}

namespace gamedata {

const ExtendEntry* FindStampDefinition(std::uint32_t id) {
    const std::span<const ExtendEntry> entries = EventEntries();
    const auto entry = std::ranges::find(entries, id, &ExtendEntry::extend_id);
    return entry == entries.end() ? nullptr : &*entry;
}

}  // namespace gamedata

int GetDaysSinceStamp(std::uint32_t now) {
    constexpr std::int64_t kDayStart = kDayStartHour * gamedata::kSecondsPerHour;
    const std::int64_t stored =
        zel_time_from_date(FromCalendarStamp(gamedata::GetPlayerParam(gamedata::Param::DailyStampDate)));
    // Rounds down to the latest 5:00. The signed 64-bit constant keeps the subtraction from
    // wrapping.
    const std::int64_t today = (now - kDayStart) / gamedata::kSecondsPerDay * gamedata::kSecondsPerDay + kDayStart;
    // Counts day starts passed since the stored hour: 5:00 yesterday gives 1, 4:00 yesterday gives
    // 2, and anything from today's start on gives 0.
    return stored >= today ? 0 : static_cast<int>((today - stored - 1) / gamedata::kSecondsPerDay + 1);
}
