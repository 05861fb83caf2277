#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/puppet/model.h"

namespace puppet {

/// The list of a model's files, relative to its folder. An empty name means none.
struct Setting {
    struct Named {
        std::string id;
        std::string value;
    };
    struct MotionFile {
        std::string file;
        std::string sound;
        float fadeIn = -1;  ///< Negative: as the file says.
        float fadeOut = -1;
    };

    /// Nothing, with the reason logged, for a damaged file.
    static std::optional<Setting> Parse(std::string_view text);
    /// From the canvas to the model's own units, in which y points up.
    Matrix ModelMatrix(const Model& model) const;

    std::string modelFile, physicsFile, poseFile, userDataFile;
    std::vector<std::string> textureFiles;
    std::vector<Named> expressions;  ///< Name and file.
    std::map<std::string, std::vector<MotionFile>, std::less<>> motionGroups;
    std::vector<std::string> eyeBlinkIds, lipSyncIds;
    std::vector<Named> hitAreas;  ///< Name and mesh.
    float height = 1;             ///< Of the canvas, in units.
    float centerX = 0, centerY = 0;
};

/// The author's notes on meshes.
std::optional<std::vector<Setting::Named>> ParseUserData(std::string_view text);

}  // namespace puppet
