#pragma once

#include <map>
#include <string>
#include <vector>

#include "qz2d/types.h"

enum class CrewMotionKey { In, Idle, Ok, Out, Good, Bad, VeryGood };

/// Motion groups to play in turn; with `loop` the last one repeats.
struct CrewMotionSet {
    std::vector<std::string> groups;
    bool loop = false;
};
using CrewMotionMap = std::map<CrewMotionKey, CrewMotionSet>;

/// The default table, with the given keys replaced.
CrewMotionMap MakeCrewMotionMap(CrewMotionMap overrides = {});

namespace live2d {

enum class CrewResultStyle { Plain, InFirst, ThenLoop };

struct CrewLayout {
    float scaleX = 1;
    float scaleY = 1;
    int x = 0;
    int y = 0;
};

}  // namespace live2d

struct Live2dModelRow {
    std::string modelPath;  ///< Empty: the number has no model.
    live2d::CrewResultStyle resultStyle = live2d::CrewResultStyle::Plain;
    QZ2D::Size maskBufferSize = {1024, 1024};
    bool highPrecisionMask = false;
    live2d::CrewLayout layoutDefault;
    live2d::CrewLayout layoutPlay;
    live2d::CrewLayout layoutResult;
    CrewMotionMap motions = MakeCrewMotionMap();

    /// A scene whose own layout is the identity has the default one.
    const live2d::CrewLayout& GetLayout(unsigned sceneId) const;
};

/// From "/data/others/crew_models.xml"; the empty row for a number that has none. Any thread may call.
namespace live2d {

const Live2dModelRow& GetLive2dModelRow(int number);

}  // namespace live2d
