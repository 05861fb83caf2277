#pragma once

#include <functional>
#include <memory>

#include "scene/card_entry/my_room/adventure_start.h"
#include "scene/card_entry/my_room/my_room_panels.h"

class CCardEntryWork;

namespace scene {

/// A function of the room that a part of the game outside this build provides: the arena station's shop, the item
/// generator, the adventure map select or the printed-card generator. The room opens it, updates and draws it every
/// frame, and waits until it is idle again.
class IMyRoomFunction {
public:
    virtual ~IMyRoomFunction() = default;

    virtual void Open() = 0;
    virtual bool IsIdle() const = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    /// Whether it has something to offer now: the shop an item, the generators a paid attempt.
    virtual bool HasSomethingToOffer() const = 0;
    /// Whether its panel wears the "new" badge.
    virtual bool IsNew() const { return false; }
    /// The adventure's map select, once before it first opens: what the room found newly unlocked.
    virtual void TakeAdventureStart(const AdventureStart& /*start*/) {}
};

/// Makes the function of a panel kind for the work, or null when it has none.
using MyRoomFunctionFactory =
    std::function<std::unique_ptr<IMyRoomFunction>(MyRoomPanelKind kind, CCardEntryWork& work)>;
/// Readies, as the room attaches, what the function of a panel kind would make in the frame that builds the room.
using MyRoomFunctionPreparer = std::function<void(MyRoomPanelKind kind)>;
/// Without one, the four functions are absent and their panels unavailable; this build sets none.
void SetMyRoomFunctionFactory(MyRoomFunctionFactory factory, MyRoomFunctionPreparer prepare = {});
std::unique_ptr<IMyRoomFunction> MakeMyRoomFunction(MyRoomPanelKind kind, CCardEntryWork& work);
/// Makes ahead, as the room attaches, what the panel's function would make in a frame of the room; it logs the panel.
void PrepareMyRoomFunction(MyRoomPanelKind kind);

}  // namespace scene
