#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Charts of one music that count for a stamp.
struct StampRequirement {
    int id = -1;
    std::vector<int> grades;  ///< Chart slots.
};

/// Charts of one music that enough stamps unlock.
struct StampReward {
    int id = -1;
    std::vector<int> grades;
    int needStamp = 0;
};

/// A completion-stamp sheet.
struct StampSheetDefinition {
    int id = -1;  ///< Negative for a sheet to skip.
    std::string compo;
    std::vector<StampRequirement> requirements;
    std::vector<StampReward> rewards;
};

/// Reads the service's JSON text. A sheet that names a chart which this cabinet does not offer comes back empty.
StampSheetDefinition ParseStampSheetDefinition(std::string_view text);
