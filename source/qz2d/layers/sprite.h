#pragma once

#include <string_view>

#include "qz2d/layers/layer.h"

namespace QZ2D {

/// A layer that shows one picture. Creating one that is created already only sets the priority.
class CSprite final : public CLayerBase {
public:
    void Create(std::string_view imageName, Priority priority);
    void CreateFromFileData(const CFileData* package, std::string_view imageName, Priority priority);
    void CreateFromBitmapInfo(const VEM_BITMAP_INFO& info, Priority priority);

    /// False, and the picture stays, when there is no such image.
    bool SetImage(std::string_view imageName);
    bool SetImageFromFileData(const CFileData* package, std::string_view imageName);
    void SetBitmapInfo(const VEM_BITMAP_INFO& info);

    Size GetSize() const override { return RootClip().GetSize(); }
};

inline constexpr int kSpriteTableSize = 4096;

// Sprites that stay until their Destroy (see LayerPtr). Null, with a message, when the table is full or the
// image is missing. Any thread may create one.

CSprite* CreateSprite(std::string_view imageName, Priority priority);
/// At priority 10.
CSprite* CreateSpriteFromFileData(const CFileData* package, std::string_view imageName);
CSprite* CreateSpriteFromBitmapInfo(const VEM_BITMAP_INFO& info, Priority priority);

// Sprites that show for this frame only, with their top left at (x, y); the caller may adjust the result further.
// Null when the table is used up or the image is missing. Main thread only.

CSprite* DrawSprite(std::string_view imageName, int x, int y, float alpha, Priority priority,
                    BlendMode blend = BlendMode::Normal);
CSprite* DrawSpriteFromBitmapInfo(const VEM_BITMAP_INFO& info, int x, int y, float alpha, Priority priority,
                                  BlendMode blend = BlendMode::Normal);
/// The package's image "dot2", at the front.
CSprite* DrawDot(const CFileData* package, int x, int y, float alpha);

/// Hides the sprites of the last frame and hands them out anew.
void ResetFrameSprites();
/// For the end of a scene: empties the per-frame table.
void DestroyFrameSprites();
/// For the engine's stop: empties both tables.
void DestroyAllSprites();

/// The size of an image of the package, or, without one, of any loaded package. False when there is none.
bool GetImageSize(std::string_view imageName, const CFileData* package, Size& size);

}  // namespace QZ2D
