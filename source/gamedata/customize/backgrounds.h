#pragma once

#include <string>
#include <variant>
#include <vector>

// The backgrounds that a player can choose for the menus and the sub-monitor, the latter from
// "/data/others/sub_backgrounds.xml". Any thread may look an entry up; a number outside a table gives entry 0, the
// default.

/// A symbol of a graphics package.
struct SysBgPackageLayer {
    int packageId = 0;
    std::string symbolName;
    std::string altSymbolName;  ///< For the menu background's alternate mode.
    bool textureFilter = false;
    float scale = 1.0f;
};

struct SysBgPicture {};

struct SysBgMovie {
    bool quarterTurn = false;
};

/// A background of the menus. Its file is named by GetSysBgPath in assets/pictures/background_paths.h.
struct SysBgEntry {
    int id = 0;
    std::vector<int> musicIds;  ///< It is withheld where one of their jackets is masked.
    std::variant<std::monostate, SysBgPackageLayer, SysBgPicture, SysBgMovie> source;
};

/// A movie behind the sub-monitor's pages. Entry 0 is the sub-monitor's own background, which is no movie.
struct SubBgEntry {
    int id = 0;
    std::vector<int> musicIds;   ///< It is withheld where one of their jackets is masked.
    std::string licenceTexture;  ///< Empty when it needs no notice.
    std::string symbolName;      ///< The symbol that frames an oversized movie; empty for "r3_loop".
    bool defaultDisabled = false;
};

namespace gamedata {

inline constexpr int kSysBgCount = 20;
inline constexpr int kSubBgCount = 553;

}  // namespace gamedata

const SysBgEntry& GetSysBgEntry(int number);
const SubBgEntry& GetSubBgEntry(int number);
/// In ascending order.
std::vector<int> GetDefaultDisabledSubBgIds();
bool IsSubBgRegionMasked(const SubBgEntry& entry);

// The player's choice, or 0 when it is unknown, switched off or withheld in the region. Main thread only.
int GetSelectedSystemBackgroundId();
int GetSelectedSubMonitorBackgroundId();
