#pragma once

#include <cstdint>
#include <string>

// The campaign of extend type 14 that the total result reports with the event save. Main thread only.

struct ExtendEventRecord {
    enum class Kind { Silent = 0, Text = 1, TextWithNumber = 2 };

    int index = 0;
    std::uint32_t id = 0;
    int type = 0;  ///< 0 for none.
    int number = 0;
    int shownNumber = 0;
    int time = 0;  ///< Frames.
    int kind = 0;
    std::string text;
};

namespace scene {

/// From the first entry of extend type 14; type and kind are kept even when the entry does not apply.
ExtendEventRecord ReadExtendEventRecord();
/// Puts the number in place of each "%d" of the text; anything else stays as it is.
std::string InsertExtendEventNumber(std::string_view text, int number);

}  // namespace scene
