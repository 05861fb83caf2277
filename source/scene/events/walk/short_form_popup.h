#pragma once

// The total result's adventure pop-up, which the scene owns, updates and draws: a walk that brings nothing new shows
// only that.

namespace PawletAdventure::TotalResult {

class IPawAdvShortFormPopUp {
public:
    virtual ~IPawAdvShortFormPopUp() = default;

    /// Does nothing unless it is idle.
    virtual void Open() = 0;
    virtual bool IsIdle() const = 0;
    virtual void Update() = 0;
};

}  // namespace PawletAdventure::TotalResult
