#pragma once

#include "framework/scene_id.h"

namespace app {

// What the flows set up, or clear away, between two scenes.

/// Before each child of the main flow.
void PrepareForScene(framework::SceneId next);
/// Whether that forgets the player and the credit, which may wait for the service's common answer.
bool ForgetsCredit(framework::SceneId next);
/// Before a child that the test driver has named: the cabinet as a play finds it.
void PrepareForSceneStart();

/// No credit line and no notices, as in the boot and the test menus.
void EnterServicePhase();
/// Lets other cabinets use the player's card again.
void ReleaseFrozenCard();
/// Takes up the player's choice of menu music, which plays on if it was playing.
void ReloadMenuMusic();

}  // namespace app
