#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PawletAdventureResultPopUp;

namespace scene {

// The adventure's walk on the total result, which the event modes provide. Without it the move points are earned
// and carried over, but nobody walks. The scene makes the adventure's pop-up, which the walk opens in its stead when
// it would bring nothing new.

struct AdventurePower {
    int kind = 0;
    int moves = 0;
    std::string name;
};

class ITotalResultAdventure {
public:
    virtual ~ITotalResultAdventure() = default;

    /// Walks the current map with the play's move points.
    virtual void Start(const std::vector<AdventurePower>& powers) = 0;
    virtual bool IsRunning() const = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
};

/// The pop-up outlives the walk.
using TotalResultAdventureFactory =
    std::function<std::unique_ptr<ITotalResultAdventure>(PawletAdventureResultPopUp& popUp)>;
void SetTotalResultAdventureFactory(TotalResultAdventureFactory factory);
/// Null without a factory.
std::unique_ptr<ITotalResultAdventure> MakeTotalResultAdventure(PawletAdventureResultPopUp& popUp);

/// The graphics packages that the walk on the player's current map shows, which the scene loads with its own.
using AdventurePackageList = std::function<std::vector<int>()>;
void SetAdventureMapPackageList(AdventurePackageList list);
/// Empty without a list.
std::vector<int> GetAdventureMapPackageList();

}  // namespace scene
