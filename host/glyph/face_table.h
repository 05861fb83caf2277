#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace glyph {

/// Where a face comes from, and how it is fitted to the size that is asked for.
struct FaceSource {
    std::string path;
    int index = 0;
    float scale = 1;  ///< The em, as a share of the size.
    float width = 1;  ///< Below 1 it is condensed.
};

/// The face table of the data tree.
struct FaceTable {
    /// Read anew unless somebody still holds it; null when it cannot be read.
    static std::shared_ptr<const FaceTable> Get();

    /// `name` is UTF-8.
    const FaceSource& Find(std::string_view name) const;

    std::map<std::string, FaceSource, std::less<>> faces;
    FaceSource standard;
    FaceSource fixedPitch;
    FaceSource fallback;
};

}  // namespace glyph
