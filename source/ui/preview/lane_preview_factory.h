#pragma once

#include <functional>
#include <memory>

#include "ui/level_select/level_select.h"

namespace ui {

/// A small live picture of the lanes that opens and closes by itself, as its owner's four callbacks allow. Its
/// owner updates and draws it every frame.
class ILanePreview : public MusicSelectComponent::IMusicSelectLanePreview {
public:
    struct Callbacks {
        std::function<bool()> mayOpen;
        std::function<bool()> isActive;
        std::function<void()> onOpen;
        std::function<void()> onClose;
    };

    virtual void Update() = 0;
    virtual void Draw() = 0;
};

using LanePreviewFactory = std::function<std::shared_ptr<ILanePreview>(ILanePreview::Callbacks)>;

/// The application gives the screens that are not music select its preview, and what gives the next preview's
/// textures their storage ahead.
void SetLanePreviewFactory(LanePreviewFactory factory, std::function<void()> prepare);
/// Null while no factory is set.
std::shared_ptr<ILanePreview> MakeLanePreview(ILanePreview::Callbacks callbacks);
/// Gives the next preview's textures their storage and builds its programs now, in a frame that may take its time,
/// and not in the frame that makes it; nothing while no factory is set.
void PrepareLanePreview();

}  // namespace ui
