/*
 * Helpers that create, place, start and query layers and clips, written so that callers can pass
 * on the result of a failed lookup: a null layer or clip mostly leads to no action, false or 0.
 * Packages given by number go through RequirePackage, which reports one that is not loaded.
 * CreateLayer wraps the table's function of that name and applies the creation flags that the
 * player does not know about.
 */
#include "qz2d/layers/layer_utility.h"

#include "host/vem/vem.h"
#include "host/zel/missing.h"
#include "qz2d/layers/layer.h"
#include "qz2d/packages/package_catalogue.h"

using namespace QZ2D;

namespace GraphicUtility {
namespace {

CMovieClip* FindClip(const CLayerBase* layer, std::string_view path) {
    return layer ? layer->GetMovieClip(path) : nullptr;
}

}  // namespace

CLayerBase* CreateLayer(const CFileData* package, std::string_view symbol, Priority priority, std::uint32_t flags,
                        bool visible) {
    // Only the kCreateDefault part of the flags goes on as the creation mode; the rest is handled
    // below.
    CLayerBase* layer = QZ2D::CreateLayer(package, symbol, priority, flags & kCreateDefault);
    if (!layer)
        return nullptr;
    layer->SetVisible(visible);
    layer->SetFrame(0, true, true);
    // Must follow SetFrame, which sets the clips playing. Stop sets the visibility as well, so the
    // wanted value is passed again.
    if (flags & kCreateStopped)
        layer->Stop(visible);
    if (flags & kCreateCentered)
        layer->AlignToAnchor(Anchor::Center, Anchor::Center);
    return layer;
}

CLayerBase* CreateLayerById(int package, std::string_view symbol, Priority priority, std::uint32_t flags) {
    const CFileData* loaded = RequirePackage(package);
    return loaded ? CreateLayer(loaded, symbol, priority, flags, true) : nullptr;
}

CFileData* RequirePackage(int package) {
    CFileData* loaded = FindIfsFileData(package);
    if (!loaded)
        zel::ReportMissing("package", std::to_string(package) + " (not loaded)");
    return loaded;
}

void PlaceLayerAtClip(CLayerBase* layer, CMovieClip* clip, bool hideClip, int offsetX, int offsetY) {
    if (!layer)
        return;
    // Without a clip the layer keeps its place and size and is not seen.
    const vem::ScreenPlacement placement =
        clip ? clip->GetScreenPlacement() : vem::ScreenPlacement{.scale = {1, 1}, .multiply = {1, 1, 1, 0}};
    if (clip && hideClip)
        clip->SetVisible(false);
    layer->SetScale(placement.scale.x, placement.scale.y);
    // The offsets are added after rounding, so they move the layer by whole pixels.
    layer->SetPosition(RoundPixel(placement.position.x) + offsetX, RoundPixel(placement.position.y) + offsetY);
    // Whole pixels, cut towards 0.
    layer->SetPivot(static_cast<int>(placement.pivot.x), static_cast<int>(placement.pivot.y));
    layer->SetColorMul(placement.multiply);
}

void PlaceLayerAtLayerClip(CLayerBase* layer, const CLayerBase* parent, std::string_view clipPath, bool hideClip,
                           int offsetX) {
    if (!layer || !parent)
        return;
    // When the path leads nowhere, only the colour changes: this form of SetColorMul takes alpha
    // first, so the layer turns fully transparent and is not moved.
    if (CMovieClip* clip = parent->GetMovieClip(clipPath))
        PlaceLayerAtClip(layer, clip, hideClip, offsetX);
    else
        layer->SetColorMul(0, 1, 1, 1);
}

// True means that the clip was found and the package is loaded; it does not tell whether the
// package has the symbol. The package is looked up only for an existing clip, so a missing clip
// does not get a package reported.
bool SetClipSymbol(const CLayerBase* layer, std::string_view clipPath, int package, std::string_view symbol) {
    CMovieClip* clip = FindClip(layer, clipPath);
    const CFileData* loaded = clip ? RequirePackage(package) : nullptr;
    if (loaded)
        clip->SetSymbolFromFileData(*loaded, symbol);
    return loaded != nullptr;
}

void SetClipVisible(const CLayerBase* layer, std::string_view clipPath, bool visible) {
    if (CMovieClip* clip = FindClip(layer, clipPath))
        clip->SetVisible(visible);
}

void SetClipFrameLabel(const CLayerBase* layer, std::string_view clipPath, std::string_view label, bool withChildren,
                       bool play) {
    if (CMovieClip* clip = FindClip(layer, clipPath))
        clip->SetFrameLabel(label, withChildren, play);
}

// Play alone would go on from the current frame, so the root and everything in it is first set to
// frame 0. Play then sets the rate to 1 and shows the layer, even one that was hidden or stopped.
void StartLayer(CLayerBase* layer) {
    if (!layer)
        return;
    CMovieClip::SetFrameById(layer->RootClip().Id(), 0, true, true);
    layer->Play(true);
}

bool IsLayerPastLabel(const CLayerBase* layer, std::string_view label, int offset) {
    return layer && layer->IsPastLabel(label, offset);
}

bool IsLayerAtLabel(const CLayerBase* layer, std::string_view label, int offset) {
    return layer && layer->IsAtLabel(label, offset);
}

bool IsClipPastLabel(const CMovieClip* clip, std::string_view label) {
    return clip && clip->IsPastLabel(label);
}

// Counts the frames from the label "end_decide" to the next label, or to the end of the timeline
// if it is the last one. With the label on frame 40 and the next on 55 the result is 15; with no
// next label and 60 frames it is 20. This relies on the list being in frame order. Without the
// label, or without a layer, it is 0.
int GetEndDecideLength(const CLayerBase* layer) {
    if (!layer)
        return 0;
    const CMovieClip& root = layer->RootClip();
    const auto read = [&](std::uint32_t index, vem::LabelRecord& label) {
        return vem_clip_get_property(root.Id(), vem::LabelListProperty::NameAndFrame, index, &label) >= 0;
    };
    vem::LabelRecord label, next;
    for (std::uint32_t i = 0; read(i, label); ++i)
        if (label.name == "end_decide")
            return static_cast<int>((read(i + 1, next) ? next.frame : root.GetFrameCount()) - label.frame);
    return 0;
}

float GetClipScaleX(const CMovieClip* clip) {
    return clip ? clip->GetScreenScale().x : 0;
}

ColorF GetClipColor(const CMovieClip* clip) {
    return clip ? clip->GetScreenColor() : ColorF{};
}

int GetMovieClipAlphaPercent(const CMovieClip* clip) {
    return GetAlphaPercent(GetClipColor(clip));
}

// Cuts the fraction off and does not clamp: 0.5 gives 50, 0.999 gives 99 and 1.5 gives 150.
int GetAlphaPercent(const ColorF& color) {
    return static_cast<int>(color.a * 100.0f);
}

std::vector<ChildClipInfo> CollectChildClips(const CMovieClip* clip) {
    // The empty span only asks for the number of children; the second call fills records of that
    // size.
    const int count = clip ? vem_clip_enumerate_children(clip->Id(), {}) : 0;
    if (count <= 0)
        return {};
    std::vector<vem::ChildRecord> records(count);
    vem_clip_enumerate_children(clip->Id(), records);
    std::vector<ChildClipInfo> children;
    // Names are copied into strings, so the list does not depend on text owned by the player. The
    // glyph's clip is looked up by depth and content index together.
    for (const vem::ChildRecord& record : records)
        children.push_back({std::string(record.name), std::string(record.contentName), record.depth,
                            record.contentIndex, static_cast<std::uint16_t>(record.type), record.frame,
                            CMovieClip::FromId(vem_clip_find_glyph(clip->Id(), record.depth, record.contentIndex))});
    return children;
}

}  // namespace GraphicUtility
