#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gamedata {

// The navigator characters ("crews") and their costumes, from "/data/others/crew.xml". Any thread may read them.

/// Crew ids are below this.
inline constexpr int kCrewIdCount = 165;
inline constexpr int kCostumeCount = 3;
/// Stands for no navigator, and for any crew that is unknown or switched off.
inline constexpr int kDefaultCrew = 113;
/// The entry that draws one of the player's favourites at every play.
inline constexpr int kFavouriteRandomCrew = -2;
/// Everybody's during the April event.
inline constexpr int kAprilCrew = 118;

struct CrewKey {
    int crewId = kDefaultCrew;
    int costume = 0;

    friend constexpr bool operator==(CrewKey, CrewKey) = default;
};

enum class CrewKind : std::int32_t {
    ModelOnly = 0,
    Navigator = 1,  ///< Listed in the character select.
    IconOnly = 2,
};

}  // namespace gamedata

/// One costume of a crew. An empty text means that there is nothing to show.
struct CrewData {
    int crewId = 0;
    int costume = 0;
    int sortGroup = 0;
    gamedata::CrewKind kind = gamedata::CrewKind::ModelOnly;
    int displayClass = 0;
    int resultIllustration = 0;   ///< 0 for none.
    std::string package;          ///< Of the 2D character.
    std::string matchingPackage;  ///< Of the 2D character in the matching HUD.
    std::string iconImage;
    std::string nameImage;
    std::string iconFile;      ///< In "/data/graphics/crew_icon/", without ".png".
    std::string rightsNotice;  ///< Code page 932.
    std::vector<int> live2dModels;
    bool defaultDisabled = false;  ///< Off until the service exempts it.
    bool ownedPerCostume = false;
};

namespace gamedata {

/// The row of exactly this key, whatever the service has switched off; null when there is none.
const CrewData* FindCrewRow(int crewId, int costume);

}  // namespace gamedata

/// In ascending order.
std::vector<int> GetDefaultDisabledCrewIds();

namespace gamedata {

/// The package of a crew's `resultIllustration`; empty when there is none.
const std::string& GetResultIllustrationPackage(int number);
/// Every crew's result illustration package, as the table names them.
std::vector<std::string> ListResultIllustrationPackages();

}  // namespace gamedata
