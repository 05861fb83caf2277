#pragma once

#include <memory>
#include <vector>

#include "game/core/notes/game_object.h"

namespace Game {

using DrawableList = std::vector<std::shared_ptr<IDrawableObject>>;
using EventObjectList = std::vector<std::shared_ptr<IEventObject>>;

/// A chart, ready to be played.
struct GameObjectSet {
    NoteList notes;  ///< chips, then long notes, then lasers
    DrawableList drawables;
    EventObjectList events;  ///< in time order
    std::vector<BeatLineInfo> lampCues;
    std::shared_ptr<const DrawTimingCalculator> scroll;
    float startTime = 0.0f;  ///< what ends before this was left out
    float endTime = 0.0f;
};

}  // namespace Game
