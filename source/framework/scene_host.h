#pragma once

#include "framework/scene_id.h"

namespace framework {

/// What the sequences need of the application around them.
class ISceneHost {
public:
    virtual ~ISceneHost() = default;

    virtual bool IsTestSwitchPressed() = 0;

    /// A sequence is about to attach.
    virtual void OnSequenceAttach(SceneId id) = 0;
    /// A sequence has attached: what its layers may show and its own packages are made ready to draw, in the frame
    /// that may take its time.
    virtual void PrepareAttachedGraphics(SceneId id) = 0;
    /// Asks for the packages of the scenes that may follow this one.
    virtual void PreloadFollowerGraphics(SceneId id) = 0;
    /// Releases the packages that are charged to a sequence.
    virtual void ReleaseOwnedGraphics(SceneId id) = 0;

    /// The packages that all plain scenes count on.
    virtual void LoadCommonGraphics() = 0;
    /// Destroys the per-frame sprites and releases every package that is not resident.
    virtual void ReleaseSceneGraphics() = 0;
};

}  // namespace framework
