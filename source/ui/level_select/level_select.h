#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "qz2d/types.h"

namespace MusicSelectComponent {

/// The lane preview beside the level select; the level select waits while it plays.
class IMusicSelectLanePreview {
public:
    virtual ~IMusicSelectLanePreview() = default;
    virtual bool IsPlaying() const = 0;
    /// Both do nothing while the owner does not allow the preview.
    virtual void RequestStart() = 0;
    virtual void RequestStop() = 0;
};

/// The window in which the player picks a chart of the chosen music. Its owner opens it, updates and draws it every
/// frame, and reads the result once it has closed. Main thread only.
class CLevelSelect {
public:
    enum class Result : std::uint32_t { None = 0, Back = 1, Decided = 2 };

    virtual ~CLevelSelect() = default;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    /// Music id and wanted chart slot. Stays closed when the music has no level clip for that slot.
    virtual void Open(std::pair<std::uint32_t, std::uint32_t> selection, bool noBack) = 0;
    virtual bool IsClosed() const = 0;
    virtual bool IsSelecting() const = 0;
    virtual bool IsTimeUpLocked() const = 0;
    virtual void LockTimeUp() = 0;
    /// The result, None until the window has closed, and the chart slot under the cursor (kNoChart for none).
    virtual std::pair<Result, std::uint32_t> GetResult() const = 0;
};

std::shared_ptr<CLevelSelect> CreateLevelSelect(QZ2D::Priority priority,
                                                const std::shared_ptr<IMusicSelectLanePreview>& lanePreview);

}  // namespace MusicSelectComponent
