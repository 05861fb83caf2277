/*
 * Keeps the name that a player builds cell by cell and judges whether it may be used. One table,
 * kCells, ties cell numbers to characters: AddCell reads it forwards, SetName backwards through
 * Find, and GetCellTexture goes from cell to character to picture. The text is terminated again
 * after each change, which GetName relies on to measure it.
 */
#include "scene/card_entry/name_entry/name_entry_record.h"

#include <algorithm>
#include <cstring>

#include "platform/math/numbers.h"
#include "platform/text/name_word_filter.h"

namespace {

// Letters take cells 0 to 25, digits 26 to 35, signs 36 to 43. The three spaces at the end are the
// real space at 44 and the places of kOk and kDelete, so order and length must match the constants
// in NameEntryCells.
constexpr char kCells[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?#$&*-.   ";
static_assert(sizeof(kCells) - 1 == NameEntryCells::kCount);

constexpr struct {
    char character;
    std::string_view texture;
} kSignTextures[] = {
    {'!', "name_moji_exc"}, {'?', "name_moji_ques"}, {'#', "name_moji_sharp"}, {'$', "name_moji_dollar"},
    {'&', "name_moji_and"}, {'*', "name_moji_ast"},  {'-', "name_moji_bar"},   {'.', "name_moji_dot"},
};

constexpr std::string_view kLetterTextures[] = {
    "name_moji_a", "name_moji_b", "name_moji_c", "name_moji_d", "name_moji_e", "name_moji_f", "name_moji_g",
    "name_moji_h", "name_moji_i", "name_moji_j", "name_moji_k", "name_moji_l", "name_moji_m", "name_moji_n",
    "name_moji_o", "name_moji_p", "name_moji_q", "name_moji_r", "name_moji_s", "name_moji_t", "name_moji_u",
    "name_moji_v", "name_moji_w", "name_moji_x", "name_moji_y", "name_moji_z",
};
constexpr std::string_view kDigitTextures[] = {"name_moji_0", "name_moji_1", "name_moji_2", "name_moji_3",
                                               "name_moji_4", "name_moji_5", "name_moji_6", "name_moji_7",
                                               "name_moji_8", "name_moji_9"};
constexpr std::string_view kBlankTexture = "moji_sp";

}  // namespace

char NameEntryCells::GetCharacter(int cell) {
    return kCells[Wrap(cell)];
}

int NameEntryCells::Find(char character) {
    const char* found = std::strchr(kCells, character);
    // strchr also matches the terminator, so without the first test a null character would give
    // 47, a cell outside the ring. A space gives 44, the first of the three.
    return character != '\0' && found ? static_cast<int>(found - kCells) : -1;
}

int NameEntryCells::Wrap(int cell) {
    return WrapIndex(cell, kCount);
}

namespace scene {

std::string_view GetNameCharTexture(char character) {
    if (character >= 'A' && character <= 'Z')
        return kLetterTextures[character - 'A'];
    if (character >= '0' && character <= '9')
        return kDigitTextures[character - '0'];
    for (const auto& sign : kSignTextures) {
        if (sign.character == character)
            return sign.texture;
    }
    return kBlankTexture;
}

std::string_view GetCellTexture(int cell) {
    cell = NameEntryCells::Wrap(cell);
    // OK and delete must be caught before the character lookup, where their space would give the
    // blank picture.
    if (cell == NameEntryCells::kOk)
        return "name_moji_ok";
    if (cell == NameEntryCells::kDelete)
        return "name_moji_back";
    return GetNameCharTexture(NameEntryCells::GetCharacter(cell));
}

}  // namespace scene

void NameEntryRecord::AddCell(int cell) {
    name[length] = NameEntryCells::GetCharacter(cell);
    // With length 7 the eighth character goes to name[7], the terminator to name[8], and length
    // falls back to 7; a further call then overwrites name[7].
    lastSlotFilled = length == kMaxLength - 1;
    ++length;
    name[length] = '\0';
    length = std::min(length, kMaxLength - 1);
}

void NameEntryRecord::Delete() {
    // In a full name length already points at the eighth character, so only that one is cleared;
    // stepping back as well would take two.
    if (lastSlotFilled) {
        name[length] = '\0';
    } else {
        length = std::max(length - 1, 0);
        name[length] = '\0';
    }
    lastSlotFilled = false;
}

void NameEntryRecord::SetDefault() {
    name.fill('\0');
    std::copy(std::begin(kDefaultName), std::end(kDefaultName) - 1, name.begin());
    length = static_cast<int>(sizeof(kDefaultName) - 1);
    lastSlotFilled = false;
}

void NameEntryRecord::SetName(const char* text) {
    if (!text || std::strlen(text) > kMaxLength) {
        SetDefault();
        return;
    }
    // Eight calls empty even a full name: the first clears the eighth character, the other seven
    // bring length from 7 to 0.
    for (int i = 0; i < kMaxLength; ++i)
        Delete();
    for (const char* c = text; *c; ++c) {
        if (const int cell = NameEntryCells::Find(*c); cell >= 0)
            AddCell(cell);
    }
}

std::string_view NameEntryRecord::GetName() const {
    return {name.data(), std::strlen(name.data())};
}

namespace scene {

bool IsAcceptableName(std::string_view name) {
    const std::string_view shown = name.substr(0, std::min<std::size_t>(name.size(), NameEntryRecord::kMaxLength));
    // False for an empty name too, which is refused like one of spaces alone.
    const bool hasMark = std::ranges::any_of(shown, [](char c) { return c != ' '; });
    return hasMark && !platform::GetNameWordFilter().IsTaboo(shown);
}

}  // namespace scene
