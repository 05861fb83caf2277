/*
 * Builds the parts of the walk and forwards the scene's calls to them. The facilitator runs the
 * sequence by steering the cut-in, the progress window and the unlock window, and it alone decides
 * whether the walk is still running.
 */
#include "scene/events/walk/adventure_walk.h"

#include "gamedata/adventure/map_progress.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "scene/events/adventure/unlock_window.h"
#include "scene/events/walk/progress_facilitator.h"
#include "scene/events/walk/progress_window.h"
#include "scene/events/walk/walk_board.h"

namespace PawletAdventure::TotalResult {

namespace {

constexpr QZ2D::Priority kUnlockPriority = 60;
constexpr QZ2D::Priority kCutInPriority = 61;
constexpr QZ2D::Priority kCardPriority = 60;
constexpr QZ2D::Priority kWindowPriority = 64;
constexpr QZ2D::Priority kFramePriority = 62;
constexpr QZ2D::Priority kMessagePriority = 63;

}  // namespace

PawAdvWalk::PawAdvWalk(IPawAdvShortFormPopUp* popUp) {
    for (const int package : GetTotalResultPackageIds()) {
        // Packages that are already present are not loaded a second time.
        if (!FindIfsFileData(package))
            GraphicUtility::LoadIfs(package);
    }
    m_unlockWindow = std::make_unique<PawletAdventureUnlockWindow>(kUnlockPriority);
    m_cutIn = std::make_unique<PawAdvGetPowerCutIn>(kCutInPriority, kCardPriority);
    m_window = std::make_unique<PawAdvProgressWindow>(kWindowPriority, kFramePriority, kMessagePriority,
                                                      GetCurrentMapId() == kLongLoopMap);
    // Takes references to the three parts, so they must be made first. It is also the last member
    // declared and is therefore destroyed before them.
    m_facilitator = std::make_unique<PawAdvProgressFacilitator>(*m_cutIn, *m_window, *m_unlockWindow, popUp);
    m_facilitator->ReadNextRewardAhead(GetCurrentMapId());
}

// Defined here because the header only forward-declares some of the types the unique pointers
// delete.
PawAdvWalk::~PawAdvWalk() = default;

void PawAdvWalk::Start(const std::vector<PawAdvPowerEntry>& powers) {
    m_facilitator->Start(GetCurrentMapId(), powers);
}

bool PawAdvWalk::IsRunning() const {
    return m_facilitator->IsRunning();
}

void PawAdvWalk::Update() {
    m_unlockWindow->Update();
    m_cutIn->Update();
    m_window->Update();
    // Comes last, so it sees the parts as they stand after this frame's update.
    m_facilitator->Update();
}

void PawAdvWalk::Draw() {
    m_window->Draw();
    m_cutIn->Draw();
    m_unlockWindow->Draw();
}

}  // namespace PawletAdventure::TotalResult
