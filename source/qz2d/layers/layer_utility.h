#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qz2d/types.h"

/// Small steps that screens take with layers and clips. With a null layer or clip they do nothing and answer false
/// or 0. `package` numbers are those of the catalogue.
namespace GraphicUtility {

inline constexpr std::uint32_t kCreateDefault = 1;
inline constexpr std::uint32_t kCreateStopped = 2;
inline constexpr std::uint32_t kCreateCentered = 4;

/// A layer of the table that plays from frame 0, or null. The caller destroys it (see QZ2D::LayerPtr).
QZ2D::CLayerBase* CreateLayer(const QZ2D::CFileData* package, std::string_view symbol, QZ2D::Priority priority,
                              std::uint32_t flags, bool visible);
/// Visible; null when the package is not loaded.
QZ2D::CLayerBase* CreateLayerById(int package, std::string_view symbol, QZ2D::Priority priority,
                                  std::uint32_t flags = kCreateDefault);
/// The loaded package of that number; null, and recorded as missing, when it is not loaded.
QZ2D::CFileData* RequirePackage(int package);

/// Gives the layer the clip's screen position, pivot, scale and colour. Without a clip it becomes transparent.
void PlaceLayerAtClip(QZ2D::CLayerBase* layer, QZ2D::CMovieClip* clip, bool hideClip, int offsetX = 0, int offsetY = 0);
/// Without such a clip the layer becomes transparent and stays where it is.
void PlaceLayerAtLayerClip(QZ2D::CLayerBase* layer, const QZ2D::CLayerBase* parent, std::string_view clipPath,
                           bool hideClip, int offsetX = 0);

/// True when the clip and the package were found.
bool SetClipSymbol(const QZ2D::CLayerBase* layer, std::string_view clipPath, int package, std::string_view symbol);
inline void ReplaceClipSymbol(const QZ2D::CLayerBase* layer, std::string_view clipPath, int package,
                              std::string_view symbol) {
    SetClipSymbol(layer, clipPath, package, symbol);
}
void SetClipVisible(const QZ2D::CLayerBase* layer, std::string_view clipPath, bool visible);
void SetClipFrameLabel(const QZ2D::CLayerBase* layer, std::string_view clipPath, std::string_view label,
                       bool withChildren, bool play);

/// Shows it and plays it from frame 0.
void StartLayer(QZ2D::CLayerBase* layer);
bool IsLayerPastLabel(const QZ2D::CLayerBase* layer, std::string_view label, int offset = 0);
bool IsLayerAtLabel(const QZ2D::CLayerBase* layer, std::string_view label, int offset = 0);
bool IsClipPastLabel(const QZ2D::CMovieClip* clip, std::string_view label);
/// The frames from the label "end_decide" to the next label or the end.
int GetEndDecideLength(const QZ2D::CLayerBase* layer);

/// As they are on the screen.
float GetClipScaleX(const QZ2D::CMovieClip* clip);
QZ2D::ColorF GetClipColor(const QZ2D::CMovieClip* clip);
/// Truncated.
int GetMovieClipAlphaPercent(const QZ2D::CMovieClip* clip);
/// The same of a clip's colour that is known already.
int GetAlphaPercent(const QZ2D::ColorF& color);

struct ChildClipInfo {
    std::string name;
    std::string contentName;
    std::uint16_t depth = 0;
    std::uint16_t contentIndex = 0;
    std::uint16_t type = 0;  ///< A vem::ChildType.
    std::uint16_t frame = 0;
    QZ2D::CMovieClip* clip = nullptr;  ///< Pooled; null when the pool is full.
};

/// Back to front.
std::vector<ChildClipInfo> CollectChildClips(const QZ2D::CMovieClip* clip);

}  // namespace GraphicUtility
