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
        /// The picture that this one is a window onto, or -1. A window has no pixels of its own:
        /// it is that picture's place on its page, cut to `window`, so that its edges sample the
        /// pixels beyond them as the whole picture would.
        int within = -1;
        PixelRect window;

        bool IsWindow() const { return within >= 0; }
        int Width() const { return IsWindow() ? window.width : bitmap.width; }
        int Height() const { return IsWindow() ? window.height : bitmap.height; }
    };

    /// Both give the index for a placement. Equal unnamed things are stored once.
    int Add(Picture picture);
    int Add(format::Symbol symbol);
    int Add(const format::Filter& filter);

    const std::vector<Picture>& Pictures() const { return m_pictures; }
    /// The pixels of a picture: a window's are cut from the picture that it looks onto.
    Bitmap PixelsOf(int picture) const;
    const std::vector<format::Symbol>& Symbols() const { return m_symbols; }
    const std::vector<format::Filter>& Filters() const { return m_filters; }

private:
    std::vector<Picture> m_pictures;
    std::vector<format::Symbol> m_symbols;
    std::vector<format::Filter> m_filters;
};

/// The bytes of the package's archive. Throws when the player would refuse it.
std::string WritePackageArchive(const Draft& draft);

}  // namespace content
