#pragma once

namespace scene {

// How a stamp sheet of the total result is laid out: its size, its symbol and the window of a large sheet.

/// The size that is shown: 1, 3 to 5, 10 to 30 by fives, or 31 to 100; 0 for a sheet that cannot be shown.
int StoreStampSheetSize(int given);
/// Of package 91; empty for size 0.
const char* GetStampSheetSymbol(int size);
/// Sheets from this size on show their squares in a window of rows of five.
inline constexpr int kFirstLargeSheetSize = 10;
inline constexpr int kWindowSquares = 30;
/// The first square of the window: the stamp position lies in its third row where the sheet allows.
int GetStampWindowOffset(int size, int position);

}  // namespace scene
