#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qz2d/types.h"

class VemTextureEx;

/// Pictures that a text places with image tags, such as "[img:package:name 10,20 64x32]". Everything else in the
/// text is left to the font sets. Drawing belongs to the main thread.
namespace RichText {

inline constexpr std::uint32_t kFilterNotGiven = 0;
inline constexpr std::uint32_t kFilterOff = 0x80000000;

struct Element {
    /// Below the graphics root. Without a name it is a picture file; empty, any loaded package.
    std::string package;
    std::string name;
    std::shared_ptr<VemTextureEx> texture;
    int priority = 30;
    int x = 0, y = 0;
    int width = 0, height = 0;  ///< 0 leaves it to the scale.
    float scaleX = 1, scaleY = 1;
    /// Keep takes the anchor point as the pivot.
    QZ2D::Anchor alignH = QZ2D::Anchor::Keep, alignV = QZ2D::Anchor::Keep;
    int anchorX = 0, anchorY = 0;
    float rotation = 0;  ///< Degrees.
    QZ2D::ColorF multiply = vem::kWhite;
    QZ2D::ColorF add;
    QZ2D::BlendMode blend = QZ2D::BlendMode::Normal;
    std::uint32_t filter = kFilterNotGiven;
    std::optional<QZ2D::Rect> mask;
};

using Elements = std::vector<Element>;

/// A tag whose names are too long, or whose package lies outside the graphics root, is dropped.
Elements Parse(std::string_view text);

/// Reads the picture files, and asks the loader for the packages that are not loaded.
void LoadImages(std::span<Element> elements);
void Preload(std::string_view text);

/// For this frame. A picture that is not there yet is asked for, and shows once it is.
void DrawElement(Element& element, int x, int y, float scaleX = 1, float scaleY = 1,
                 const QZ2D::ColorF& color = vem::kWhite, float degrees = 0);
void Draw(std::span<Element> elements);

/// These hide the clip and draw from its top left, with its scale and angle. A null clip or layer draws nothing.
void DrawAtClip(std::span<Element> elements, QZ2D::CMovieClip* clip, int dx = 0, int dy = 0);
void DrawAtClipAlpha(std::span<Element> elements, QZ2D::CMovieClip* clip, float alpha, int dx = 0, int dy = 0);
void DrawTextAtLayerClip(std::string_view text, const QZ2D::CLayerBase* layer, std::string_view clipName, int dx = 0,
                         int dy = 0);

/// For the engine, once a frame: lets go of the picture files that are no longer drawn.
void AgeDrawnPictures();
void ReleaseDrawnPictures();

}  // namespace RichText
