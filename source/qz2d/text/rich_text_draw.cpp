/*
 * Turns parsed picture elements into sprites for the current frame. DrawElement first finds the
 * element's picture, in a package or a file, then makes one sprite and combines the element's own
 * settings with the caller's scale, colour and angle; the clip functions take those from a movie
 * clip. Textures of picture files are kept in a store of two generations, which drawing fills and
 * AgeDrawnPictures has to shift once a frame. The store has no lock, so everything that touches it
 * belongs on one thread.
 */
#include <cmath>
#include <map>
#include <numbers>

#include "host/zel/missing.h"
#include "platform/files.h"
#include "qz2d/engine.h"
#include "qz2d/immortal.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/rich_text.h"
#include "qz2d/textures/vem_texture.h"

namespace RichText {
namespace {

using namespace QZ2D;

constexpr int kPackageLevel = 5;
constexpr float kDegreesPerRadian = 180 / std::numbers::pi_v<float>;
// In degrees. A turn up to this size, either way, leaves the sprite unrotated.
constexpr float kSmallestTurn = 0.01f;

/// The picture files of this frame's sprites, which outlive their elements; and those of the last frame, so that a
/// text that is parsed every frame does not read its files every frame.
struct DrawnPictures {
    std::map<std::string, qz2d::VemTexturePtr> now, before;
};

DrawnPictures& Drawn() {
    static auto& drawn = MakeImmortal<DrawnPictures>();
    return drawn;
}

qz2d::VemTexturePtr ReadPictureFile(const std::string& path) {
    qz2d::VemTexturePtr picture =
        platform::IsSafeRelativePath(path) ? MakeVemTextureFromImage(kGraphicsRoot + path) : nullptr;
    // A placeholder counts as a missing file, so callers get either a real picture or null.
    if (picture && !picture->IsPlaceholder())
        return picture;
    zel::ReportMissing("picture", path);
    return nullptr;
}

/// Null, and asked for, while it is not loaded.
const CFileData* RequestPackage(const std::string& path) {
    // A package that is found but still loading also gives null, without being asked for a second
    // time.
    const CFileData* package = FindFileData(path);
    if (!package && platform::IsSafeRelativePath(path))
        GraphicUtility::LoadIfsByPath(path, kPackageLevel);
    return package && package->IsLoaded() ? package : nullptr;
}

// Looks in this frame's pictures, then the last frame's, and only then reads the file. It stores
// nothing itself: FindPicture enters the result in `now`. A failed read is not remembered, so the
// next draw tries again.
qz2d::VemTexturePtr FindPictureFile(const std::string& path) {
    for (const auto* pictures : {&Drawn().now, &Drawn().before})
        if (const auto found = pictures->find(path); found != pictures->end())
            return found->second;
    return ReadPictureFile(path);
}

/// All zero when there is none.
VEM_BITMAP_INFO FindPicture(Element& element) {
    // The source follows from which names are given: only a name searches the loaded packages,
    // both names search that one package, and only a package is the path of a picture file. A
    // texture that is already set skips the search.
    if (!element.texture && element.package.empty())
        return FindBitmapInfo(element.name);
    if (!element.texture && !element.name.empty()) {
        const CFileData* package = RequestPackage(element.package);
        return package ? package->GetBitmapInfo(element.name) : VEM_BITMAP_INFO{};
    }
    if (!element.texture)
        element.texture = FindPictureFile(element.package);
    if (!element.texture)
        return {};
    // Of two copies of one file the first is shown, so that one entry keeps every sprite's texture.
    return Drawn().now.try_emplace(element.package, element.texture).first->second->GetBitmapInfo();
}

// A wanted size wins over the scale: 64 wanted of 32 natural gives 2. `natural` must not be 0,
// which DrawElement ensures by leaving early for pictures without a size.
float ScaleOf(int wanted, int natural, float scale) {
    return wanted != 0 ? static_cast<float>(wanted) / static_cast<float>(natural) : scale;
}

}  // namespace

void LoadImages(std::span<Element> elements) {
    for (Element& element : elements) {
        // An element without a package is looked up among the loaded ones when it is drawn, so
        // there is nothing to load for it.
        if (element.texture || element.package.empty())
            continue;
        if (element.name.empty())
            element.texture = ReadPictureFile(element.package);
        else
            RequestPackage(element.package);
    }
}

void Preload(std::string_view text) {
    Elements elements = Parse(text);
    LoadImages(elements);
}

void DrawElement(Element& element, int x, int y, float scaleX, float scaleY, const ColorF& color, float degrees) {
    const VEM_BITMAP_INFO picture = FindPicture(element);
    // No size means that the picture was not found or is still loading. Nothing is kept of the
    // attempt, so the caller simply draws again next frame.
    if (picture.width <= 0 || picture.height <= 0)
        return;
    const Point position{x + element.x, y + element.y};
    const ColorF& own = element.multiply;
    CSprite* sprite = DrawSpriteFromBitmapInfo(picture, position.x, position.y, own.a * color.a,
                                               static_cast<Priority>(element.priority), element.blend);
    if (!sprite)
        return;

    // Alignment needs both directions. If either is Keep, the anchor point becomes the pivot, by
    // default (0, 0).
    if (element.alignH != Anchor::Keep && element.alignV != Anchor::Keep)
        sprite->AlignToAnchor(element.alignH, element.alignV);
    else
        sprite->SetPivot(element.anchorX, element.anchorY);
    // The caller's scale multiplies the element's: a width of 64 on a picture 32 wide, at a clip
    // scale of 0.5, gives 1.
    sprite->SetScale(ScaleOf(element.width, picture.width, element.scaleX) * scaleX,
                     ScaleOf(element.height, picture.height, element.scaleY) * scaleY);
    // Element and caller angles add up in degrees, while the sprite takes radians: 30 and 60 give
    // 90, passed on as about 1.57.
    if (const float turn = element.rotation + degrees; std::abs(turn) > kSmallestTurn) {
        sprite->SetRotation(turn / kDegreesPerRadian);
        sprite->SetPosition(position);
    }
    sprite->SetEffectFilter(element.filter);
    sprite->SetColorMul({own.r * color.r, own.g * color.g, own.b * color.b, own.a * color.a});
    sprite->SetColorAdd(element.add);
    if (element.mask) {
        sprite->SetClipRect(*element.mask);
        sprite->EnableClipRect(true);
    }
}

void Draw(std::span<Element> elements) {
    for (Element& element : elements)
        DrawElement(element, 0, 0);
}

void DrawAtClip(std::span<Element> elements, CMovieClip* clip, int dx, int dy) {
    // The null check has to come before the clip is asked for its alpha.
    if (clip)
        DrawAtClipAlpha(elements, clip, clip->GetScreenAlpha(), dx, dy);
}

void DrawAtClipAlpha(std::span<Element> elements, CMovieClip* clip, float alpha, int dx, int dy) {
    if (!clip)
        return;
    // The clip is hidden even when there are no elements to draw in its place.
    clip->SetVisible(false);
    const Point position = clip->GetScreenPosition();
    const Point pivot = clip->GetPivot();
    const PointF scale = clip->GetScreenScale();
    const float degrees = clip->GetRotation() * kDegreesPerRadian;
    // A clip at x 100 with pivot x 20 and a `dx` of 5 puts the origin at 85. Of the clip's colour
    // only the alpha is applied; the 1s leave the element's tint as it is.
    for (Element& element : elements)
        DrawElement(element, position.x - pivot.x + dx, position.y - pivot.y + dy, scale.x, scale.y, {1, 1, 1, alpha},
                    degrees);
}

void DrawTextAtLayerClip(std::string_view text, const CLayerBase* layer, std::string_view clipName, int dx, int dy) {
    if (!layer || clipName.empty())
        return;
    // The elements are parsed anew on each call and end with it. Their picture textures live on in
    // the store, where the next frame's call finds them.
    Elements elements = Parse(text);
    DrawAtClip(elements, layer->GetMovieClip(clipName), dx, dy);
}

void AgeDrawnPictures() {
    // What was drawn in the frame before last and not since is let go here. A picture drawn again
    // is found in `before` and entered in `now`, so it survives.
    Drawn().before = std::move(Drawn().now);
    // A map that was moved from has no guaranteed content, so it is emptied explicitly.
    Drawn().now.clear();
}

void ReleaseDrawnPictures() {
    Drawn() = {};
}

}  // namespace RichText
