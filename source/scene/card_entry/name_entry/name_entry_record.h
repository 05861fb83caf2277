#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The name that a new player types on the ring of cells, and the rules it must meet.

/// The 47 cells of the ring: letters, digits, eight signs, a space, OK and delete.
namespace NameEntryCells {
inline constexpr int kCount = 47;
inline constexpr int kSpace = 44;
inline constexpr int kOk = 45;
inline constexpr int kDelete = 46;
inline constexpr int kFirstLetter = 0;

/// The character of a cell; OK and delete hold a space, which no name takes from them.
char GetCharacter(int cell);
/// The first cell that holds the character, or -1.
int Find(char character);
/// Wraps any number into the ring.
int Wrap(int cell);
}  // namespace NameEntryCells

namespace scene {

/// The picture of a character on the panel; "moji_sp" for any character without one.
std::string_view GetNameCharTexture(char character);
std::string_view GetCellTexture(int cell);

}  // namespace scene

/// At most eight characters. With eight, `length` stays 7 and `lastSlotFilled` tells that the eighth is there.
struct NameEntryRecord {
    static constexpr int kMaxLength = 8;
    static constexpr char kDefaultName[] = "QUILLS";

    std::array<char, kMaxLength + 1> name{};
    int length = 0;
    bool lastSlotFilled = false;

    /// A cell from 0 to 44; when eight characters stand, it replaces the eighth.
    void AddCell(int cell);
    void Delete();
    void SetDefault();
    /// Fills it from a name shorter than nine characters, dropping what the ring lacks; the default otherwise.
    void SetName(const char* text);
    std::string_view GetName() const;
    int GetCount() const { return lastSlotFilled ? kMaxLength : length; }
};

namespace scene {

/// A character other than a space, and no taboo word.
bool IsAcceptableName(std::string_view name);

}  // namespace scene
