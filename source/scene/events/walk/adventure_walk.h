#pragma once

#include <memory>
#include <vector>

#include "scene/events/walk/power_cut_in.h"
#include "scene/events/walk/short_form_popup.h"

// Everything that the walk shows on the total result, and the sequence that drives it.

namespace PawletAdventure {
class PawletAdventureUnlockWindow;
}

namespace PawletAdventure::TotalResult {

class PawAdvProgressWindow;
class PawAdvProgressFacilitator;

class PawAdvWalk {
public:
    /// Loads what the walk draws with, for the scene that is attached. The scene keeps the pop-up, if any, for longer
    /// than the walk.
    explicit PawAdvWalk(IPawAdvShortFormPopUp* popUp);
    ~PawAdvWalk();

    /// On the current map.
    void Start(const std::vector<PawAdvPowerEntry>& powers);
    bool IsRunning() const;
    void Update();
    void Draw();
    const PawAdvProgressFacilitator& GetFacilitator() const { return *m_facilitator; }
    PawAdvProgressWindow& GetWindow() { return *m_window; }

private:
    std::unique_ptr<PawletAdventureUnlockWindow> m_unlockWindow;
    std::unique_ptr<PawAdvGetPowerCutIn> m_cutIn;
    std::unique_ptr<PawAdvProgressWindow> m_window;
    std::unique_ptr<PawAdvProgressFacilitator> m_facilitator;
};

}  // namespace PawletAdventure::TotalResult
