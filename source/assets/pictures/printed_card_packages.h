#pragma once

#include <string>

struct ZedizozCardEntry;

namespace QZ2D {
class CFileData;
}

/// A printed card's picture and its thumbnail are packages inside the archives of its series, or loose beside them.
namespace GraphicUtility {

/// The levels to release them by.
inline constexpr int kZedizozCardLevel = 3;
inline constexpr int kZedizozThumbnailLevel = 4;

// These wait for the load. Null for a row that the card table lacks and, with a warning, when there is no package.
QZ2D::CFileData* LoadZedizozCard(const ZedizozCardEntry* card);
QZ2D::CFileData* LoadZedizozCardThumbnail(const ZedizozCardEntry* card);
QZ2D::CFileData* LoadZedizozCard(int cardIndex);
QZ2D::CFileData* LoadZedizozCardThumbnail(int cardIndex);

// Both are empty for a card whose volume type has no letter.

/// Where the series archive is mounted; `withRoot` makes the path absolute.
std::string MakeZedizozCardFolder(const ZedizozCardEntry& card, bool thumbnail, bool withRoot);
/// The name under which a package from there is loaded.
std::string MakeZedizozCardPackagePath(const ZedizozCardEntry& card, bool thumbnail);

}  // namespace GraphicUtility
