/*
 * Shows a layer at the place of a named clip in an owner layer, and can draw a gauge with it.
 * Create makes a layer that the composition owns, while Attach borrows one; both go through
 * UseLayer, which also passes it to the parts. Each Update looks the clip up again and copies its
 * placement to the layer, hiding the layer when the clip or its owner is not there. The gauge
 * version picks the layer's frame from a rolling value instead of letting it play. Parts can be
 * added only once there is a layer.
 */
#include "qz2d/binders/ul_composition.h"

#include <algorithm>
#include <utility>

#include "platform/math/numbers.h"

using namespace QZ2D;

// Attach gets no layer and so leaves the old one in place; UseLayer then replaces it. If the
// package is not loaded, the layer becomes null and Update merely hides the clip.
void CULComposition::Create(CLayerBase* ownerLayer, std::string_view clipName, int package, std::string_view symbol,
                            Priority priority, std::uint32_t flags, BlendMode blendMode) {
    Attach(ownerLayer, clipName, nullptr, blendMode);
    const CFileData* loaded = GraphicUtility::RequirePackage(package);
    CLayerBase* layer = loaded ? GraphicUtility::CreateLayer(loaded, symbol, priority, flags, false) : nullptr;
    UseLayer(layer, LayerPtr(layer));
}

void CULComposition::CreateFromRecord(CLayerBase* ownerLayer, std::string_view clipName, const PackageRecord& record,
                                      BlendMode blendMode) {
    Create(ownerLayer, clipName, record.package, record.symbol, record.priority, record.flags, blendMode);
}

// A null layer or the present one leaves layer and ownership alone. Passing the present one on to
// UseLayer would give up the owned pointer and with it the layer in use. Clearing m_placed makes
// the next Update a first placement.
void CULComposition::Attach(CLayerBase* ownerLayer, std::string_view clipName, CLayerBase* layer, BlendMode blendMode) {
    m_ownerLayer = ownerLayer;
    m_clipName = clipName;
    m_blendMode = blendMode;
    m_placed = false;
    if (layer && layer != m_subLayer)
        UseLayer(layer, nullptr);
}

// An empty owned pointer means that the layer is borrowed and must outlive its use here. The parts
// are redirected at once, so they do not stay on the replaced layer.
void CULComposition::UseLayer(CLayerBase* layer, LayerPtr owned) {
    m_subLayer = layer;
    m_ownedLayer = std::move(owned);
    for (const auto& part : m_parts)
        part->SetLayer(layer);
}

// Attach with a null layer keeps the old one, so UseLayer is needed to let it go. The parts go
// first, as they refer to it.
void CULComposition::Release() {
    m_parts.clear();
    Attach(nullptr, {}, nullptr);
    UseLayer(nullptr, nullptr);
}

CULTexture* CULComposition::AddPart(std::string_view clipName, std::string_view textureName, Anchor alignH,
                                    Anchor alignV, BlendMode blendMode) {
    if (!m_subLayer)
        return nullptr;
    // A part with the same clip and texture is returned as it is, and the new alignment and blend
    // mode are ignored. This comes before the limit, so known parts are still found when the list
    // is full.
    for (const auto& part : m_parts)
        if (part->GetClipName() == clipName && part->GetTextureName() == textureName)
            return part.get();
    if (m_parts.size() >= kMaxParts)
        return nullptr;
    // Each part has its own allocation, so the returned pointer stays valid as the list grows,
    // until Release.
    CULTexture& part = *m_parts.emplace_back(std::make_unique<CULTexture>());
    part.Init(m_subLayer, clipName, textureName, alignH, alignV, blendMode);
    return &part;
}

// Needs an owner layer, which the callers check. When the clip is missing, its return counts as a
// first placement again, which restarts the layer if restartOnPlace is set.
CMovieClip* CULComposition::FindPlaceholder() {
    CMovieClip* clip = m_ownerLayer->GetMovieClip(m_clipName);
    if (!clip) {
        m_placed = false;
        if (m_subLayer)
            m_subLayer->SetVisible(false);
    }
    return clip;
}

void CULComposition::Place(CMovieClip& clip, bool show, bool hideClip) {
    m_placed = true;
    m_subLayer->SetVisible(show && visible && m_ownerLayer->IsShown());
    m_subLayer->SetBlendMode(m_blendMode);
    GraphicUtility::PlaceLayerAtClip(m_subLayer, &clip, hideClip, offset.x, offset.y);
    // An alphaPercent of 50 on a clip at 80 gives 40. A negative value leaves the colour alone.
    if (alphaPercent >= 0)
        m_subLayer->SetColorMulPercent(alphaPercent * GraphicUtility::GetMovieClipAlphaPercent(&clip) / 100, 1, 1, 1);
}

void CULComposition::Update() {
    // Only hides the layer and keeps m_placed, so an owner that is shown again does not restart
    // it.
    if (!m_ownerLayer || !m_ownerLayer->IsShown()) {
        if (m_subLayer)
            m_subLayer->SetVisible(false);
        return;
    }
    CMovieClip* clip = FindPlaceholder();
    if (!clip)
        return;
    if (!m_subLayer)
        return clip->SetVisible(false);

    // Read before Place, which sets m_placed.
    const bool firstPlacement = !m_placed;
    if (firstPlacement && restartOnPlace)
        GraphicUtility::StartLayer(m_subLayer);
    Place(*clip, !FloatNearlyEqual(opacityFactor, 0), firstPlacement);
    if (scale.x >= 0 && scale.y >= 0)
        m_subLayer->SetScale(scale.x, scale.y);
    // Follows Place, so this colour replaces the one from alphaPercent when both are set.
    if (opacityFactor >= 0)
        m_subLayer->SetColorMul(clip->GetScreenAlpha() * opacityFactor, 1, 1, 1);
}

bool CULComposition::UpdateParts() {
    if (!m_ownerLayer)
        return false;
    for (const auto& part : m_parts)
        part->Update();
    return true;
}

// Works for ranges of either sign: 50 of 200 and -50 of -200 both give 0.25, and 300 of 200 is
// held at 1. An empty range gives 0 instead of a division by zero.
float GaugeRatio(int range, int value) {
    if (range == 0)
        return 0;
    return static_cast<float>(std::clamp(value, std::min(range, 0), std::max(range, 0))) / static_cast<float>(range);
}

void CULGaugeComposition::AttachGauge(CLayerBase* ownerLayer, std::string_view clipName, CLayerBase* layer,
                                      const Gauge& gauge, BlendMode blendMode) {
    Attach(ownerLayer, clipName, layer, blendMode);
    SetUp(gauge);
}

void CULGaugeComposition::CreateGauge(CLayerBase* ownerLayer, std::string_view clipName, const PackageRecord& record,
                                      const Gauge& gauge, BlendMode blendMode) {
    CreateFromRecord(ownerLayer, clipName, record, blendMode);
    SetUp(gauge);
}

void CULGaugeComposition::SetUp(const Gauge& gauge) {
    m_gauge = gauge;
    rollingValue.shown = gauge.shown;
    rollingValue.target = gauge.target;
    rollingValue.step = gauge.step;
    rollingValue.running = true;
    // The layer is stopped at frame 0, because Update sets the frame from the value.
    if (CLayerBase* layer = GetLayer()) {
        layer->SetFrame(0, true, true);
        layer->Stop(true);
    }
}

// The rolling value is left as it is; the next Update measures it against the new range.
void CULGaugeComposition::SetRange(int minimum, int maximum) {
    m_gauge.minimum = minimum;
    m_gauge.maximum = maximum;
}

void CULGaugeComposition::Update() {
    constexpr int kClipOverhang = 10;
    CLayerBase* layer = GetLayer();
    // FindPlaceholder uses the owner without a test, so owner and layer are checked first.
    CMovieClip* clip = GetOwnerLayer() && layer ? FindPlaceholder() : nullptr;
    if (!clip)
        return;
    if (clipToPlaceholder) {
        // The pivot is taken off to get the clip's corner: a position of 100 with a pivot of 20
        // starts the rectangle at 80.
        const Point position = clip->GetScreenPosition();
        const Point pivot = clip->GetPivot();
        layer->SetClipRect(position.x - pivot.x, position.y - pivot.y, clip->GetWidth() + kClipOverhang,
                           clip->GetHeight());
    }
    Place(*clip, /*show=*/true, /*hideClip=*/true);

    rollingValue.Update();
    // With a range of 100 to 300, a shown value of 150 and 60 frames, the ratio is 0.25 and the
    // frame 15. Fractions are cut off, and a full gauge gives frameCount itself.
    const float ratio = GaugeRatio(m_gauge.maximum - m_gauge.minimum, rollingValue.shown - m_gauge.minimum);
    const int frame = useFrames ? static_cast<int>(ratio * static_cast<float>(m_gauge.frameCount)) : 0;
    layer->SetFrame(0, true, true);
    layer->SetFrame(frame, true, true);
}
