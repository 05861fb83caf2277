/*
 * Decides which sheet sizes can be shown, which symbol draws them and which squares of a large
 * sheet are in view.
 */
#include "scene/result/total/stamps/stamp_sheet_layout.h"

#include <algorithm>

namespace {

constexpr int kRowSquares = 5;
constexpr int kWindowRows = scene::kWindowSquares / kRowSquares;
constexpr int kStampRow = 2;
constexpr int kLargestSheet = 100;

}  // namespace

namespace scene {

// Up to 30 squares a large sheet must fill its rows of five, so 12 gives 0 and 15 stays; from 31
// on a part-filled last row is accepted.
int StoreStampSheetSize(int given) {
    if (given == 1 || (given >= 3 && given <= 5))
        return given;
    if (given >= kFirstLargeSheetSize && given <= kWindowSquares)
        return given % kRowSquares == 0 ? given : 0;
    return given > kWindowSquares && given <= kLargestSheet ? given : 0;
}

const char* GetStampSheetSymbol(int size) {
    switch (size) {
        case 0: return "";
        case 1: return "stamp_bonus_1";
        case 3: return "stamp_bonus_3";
        case 4: return "stamp_bonus_4";
        case 5: return "stamp_bonus_5";
        case 10: return "stamp_every_5";
        case 15: return "stamp_every_4";
        case 20: return "stamp_every_3";
        case 25: return "stamp_every_2";
        default: return "stamp_every_1";
    }
}

// Size 47 has 10 rows and the window 6. Position 23 is in row 4, so the window starts at row 2,
// square 10; position 46 is held at row 4, square 20.
int GetStampWindowOffset(int size, int position) {
    if (size <= kWindowSquares)
        return 0;
    const int rows = (size + kRowSquares - 1) / kRowSquares;
    return kRowSquares * std::clamp(position / kRowSquares - kStampRow, 0, rows - kWindowRows);
}

}  // namespace scene
