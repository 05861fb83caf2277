#pragma once

#include <string>
#include <vector>

#include "host/vem/package_format.h"
#include "tools/content/raster/bitmap.h"

namespace content {

namespace format = vem::format;

/// A graphics package whose pictures have not been laid on atlas pages yet.
class Draft {
public:
    struct Picture {
        std::string name;  ///< Empty when only layouts use it.
        Bitmap bitmap;
        bool ownPage = false;  ///< Fills a page alone, so that it can be wrapped round a mesh.
    };

    /// Both give the index for a placement. Equal unnamed things are stored once.
    int Add(Picture picture);
    int Add(format::Symbol symbol);

    const std::vector<Picture>& Pictures() const { return m_pictures; }
    const std::vector<format::Symbol>& Symbols() const { return m_symbols; }

private:
    std::vector<Picture> m_pictures;
    std::vector<format::Symbol> m_symbols;
};

/// The bytes of the package's archive. Throws when the player would refuse it.
std::string WritePackageArchive(const Draft& draft);

}  // namespace content
