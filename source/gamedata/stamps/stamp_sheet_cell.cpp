/*
 * Works out what one cell of a stamp sheet gives from the sheet's definition text. Parse has
 * ReadEntries split the whole text into entries, passes over those numbered for other cells, and
 * folds the rest into the cell's fields. Amounts, counts and dates add to what the cell already
 * holds, so a second call on the same cell builds on the first.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "gamedata/music/chart_availability.h"
#include "gamedata/stamps/stamp_sheet.h"
#include "host/zel/time.h"

namespace {

constexpr std::int64_t kMaxAmount = 999999;
constexpr int kMaxCountPerEntry = 9;
constexpr unsigned kCrewIdCount = 165;

struct CellEntry {
    int number = 0;  ///< The cell, from 1.
    char letter = 0;
    int value = 0;
    bool display = true;
};

/// The words of the form "3:b:100"; any other word is passed over.
std::vector<CellEntry> ReadEntries(const std::string& text) {
    std::vector<CellEntry> entries;
    // The length stays 0 unless a scan gets as far as its %n. A word of another form is stepped
    // over by the second scan; at the end of the text that scan fails too, and the 0 ends the
    // loop.
    for (const char* at = text.c_str();;) {
        CellEntry entry;
        char value[257] = {};
        int length = 0;
        if (std::sscanf(at, "%9d:%c:%256s%n", &entry.number, &entry.letter, value, &length) == 3) {
            std::sscanf(value, "%d", &entry.value);
            entry.display = std::strstr(value, ":nodisp") == nullptr;
            entries.push_back(entry);
        } else {
            std::sscanf(at, "%*s%n", &length);
        }
        if (length == 0)
            return entries;
        at += length;
    }
}

bool HasChartToUnlock(int value) {
    // 1203 is music 12 with mask 3, so charts 0 and 1 are checked, and one that is not unlocked is
    // enough.
    const int musicId = value / 100;
    const int mask = value % 100;
    if (mask < 1 || mask >= 1 << gamedata::kChartCount)
        return false;
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        if ((mask >> chart & 1) && GetChartUnlockState(musicId, chart) != gamedata::UnlockState::Unlocked)
            return true;
    }
    return false;
}

/// From yyyymmddhh.
std::uint32_t ToSeconds(int date) {
    // 2024031507 gives year 124, month 2, day 15 and hour 7, since years count from 1900 and
    // months from 0.
    return static_cast<std::uint32_t>(zel_time_from_date(
        {.year = date / 1000000 - 1900, .month = date / 10000 % 100 - 1, .day = date / 100 % 100, .hour = date % 100}));
}

}  // namespace

void StampSheetCell::Parse(const std::string& text, int cellIndex) {
    // The sums are 64 bits wide and clamped only after the loop, so large entries cannot overflow
    // an int and a negative one can still lower the total.
    std::int64_t blocks = blockAmount;
    std::int64_t packets = packetAmount;
    for (const CellEntry& entry : ReadEntries(text)) {
        if (entry.number - 1 != cellIndex)
            continue;
        const auto letter = static_cast<char>(std::tolower(static_cast<unsigned char>(entry.letter)));
        // The service's texts may rely on a capital B paying packets, and on a capital K counting as an l.
        if (letter == 'b' || letter == 'p') {
            (entry.letter == 'b' ? blocks : packets) += entry.value;
            kindLetter = kindLetter ? kindLetter : letter;
        } else if (letter == 'k' || letter == 'l') {
            (entry.letter == 'k' ? kCount : lCount) += std::clamp(entry.value, 0, kMaxCountPerEntry);
            kindLetter = kindLetter ? kindLetter : letter;
        } else if (letter == 't') {
            dates.push_back(ToSeconds(entry.value));
        } else if (letter == 'a' || (letter == 'c' && static_cast<unsigned>(entry.value) < kCrewIdCount) ||
                   (letter == 'e' && HasChartToUnlock(entry.value))) {
            // The last of these entries wins and replaces the kind letter, whereas an amount or
            // count sets that letter only while there is none.
            value = entry.value;
            display = entry.display;
            kindLetter = letter;
        }
    }
    blockAmount = static_cast<int>(std::clamp<std::int64_t>(blocks, 0, kMaxAmount));
    packetAmount = static_cast<int>(std::clamp<std::int64_t>(packets, 0, kMaxAmount));
}
