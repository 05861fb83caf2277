#include "qz2d/binders/ul_texture.h"

#include "host/gfx/types.h"
#include "host/vem/vem.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_catalogue.h"

using namespace QZ2D;

namespace {

constexpr std::size_t kLongestName = 63;

std::string_view Cut(std::string_view name) {
    return name.substr(0, kLongestName);
}

/// Without its parents': theirs, written back every frame, would fade the clip away for good.
int OwnOpacityPercent(const CMovieClip& clip) {
    constexpr float kRoundingSlack = 0.001f;
    ColorF own;
    vem_clip_get_property(clip.Id(), vem::ColorProperty::Multiply, &own);
    return static_cast<int>(own.a * 100.0f + kRoundingSlack);
}

float FromPercent(int percent) {
    return static_cast<float>(percent) / 100.0f;
}

}  // namespace

void CULTexture::Init(CLayerBase* layer, std::string_view clipName, std::optional<std::string_view> textureName,
                      Anchor alignH, Anchor alignV, BlendMode blendMode) {
    SetLayer(layer);
    m_clipName = Cut(clipName);
    if (textureName)
        m_textureName = Cut(*textureName);
    m_alignH = alignH;
    m_alignV = alignV;
    m_blendMode = blendMode;
    m_source = Source::TextureName;
    m_package = kAnyPackage;
}

void CULTexture::SetLayer(CLayerBase* layer) {
    ResetApplied();
    m_layer = layer;
}

void CULTexture::Detach() {
    m_layer = nullptr;
    m_clipName.clear();
    m_textureName.clear();
}

void CULTexture::ResetApplied() {
    m_visibilityApplied = m_textureApplied = false;
}

bool CULTexture::SetBitmapInfo(const VEM_BITMAP_INFO& info) {
    m_bitmapInfo = info;
    m_source = Source::BitmapInfo;
    m_textureName.clear();
    m_textureApplied = false;
    return true;
}

bool CULTexture::SetTextureName(std::string_view name, int package) {
    if (!SetNamedSource(Source::TextureName, name, package))
        return false;
    m_bitmapInfo = {};
    return true;
}

bool CULTexture::SetSymbol(int package, std::string_view name) {
    return SetNamedSource(Source::Symbol, name, package);
}

bool CULTexture::SetNamedSource(Source source, std::string_view name, int package) {
    if (m_source == source && m_textureName == Cut(name) && m_package == package)
        return false;
    m_source = source;
    m_textureName = Cut(name);
    m_package = package;
    m_textureApplied = false;
    return true;
}

void CULTexture::SetBlendMode(BlendMode mode) {
    m_blendMode = mode;
    m_textureApplied = false;
}

void CULTexture::SetVisible(bool visible) {
    m_visible = visible;
    m_visibilityApplied = false;
}

bool CULTexture::IsOnShownLayer() const {
    return m_layer && !m_clipName.empty() && m_layer->IsShown();
}

bool CULTexture::HasTint() const {
    return alphaPercent >= 0 || ToARGB(color) != gfx::kWhite;
}

void CULTexture::Update() {
    const bool settled = m_visibilityApplied && (m_textureApplied || !m_visible);
    if (settled && !HasTint() && offsetAlphaPercent < 0 && !HasScale())
        return;
    CMovieClip* clip = IsOnShownLayer() ? m_layer->GetMovieClip(m_clipName) : nullptr;
    if (!clip)
        return;
    if (!m_visibilityApplied)
        clip->SetVisible(m_visible);
    m_visibilityApplied = true;
    if (!m_visible)
        return;
    if (!m_textureApplied)
        ApplyPicture(*clip);
    ApplyAppearance(*clip);
}

void CULTexture::ApplyPicture(CMovieClip& clip) {
    if (m_textureName.empty() && m_source != Source::BitmapInfo) {
        m_textureApplied = true;
        return;
    }
    m_textureApplied = PutPicture(clip);
    if (m_source != Source::Symbol)
        clip.AlignPivot(m_alignH, m_alignV);
    clip.SetBlendMode(m_blendMode);
    if (m_clipPosition == Point{})
        m_clipPosition = clip.GetScreenPosition();
    clip.SetClipRect(useClipRect ? &clipRect : nullptr);
}

bool CULTexture::PutPicture(CMovieClip& clip) const {
    if (m_source == Source::BitmapInfo)
        return clip.SetBitmapInfo(m_bitmapInfo);
    if (m_source == Source::Symbol) {
        const CFileData* package = m_package == kAnyPackage ? nullptr : GraphicUtility::RequirePackage(m_package);
        return !package || clip.SetSymbolFromFileData(*package, m_textureName);
    }
    CFileData* package = m_package == kAnyPackage ? nullptr : FindIfsFileData(m_package);
    return package ? clip.SetTextureFromFileData(*package, m_textureName) : clip.SetTextureByName(m_textureName);
}

void CULTexture::ApplyAppearance(CMovieClip& clip) const {
    if (HasTint()) {
        const int opacity = alphaPercent >= 0 ? alphaPercent : OwnOpacityPercent(clip);
        clip.SetColor(FromPercent(opacity), color.r, color.g, color.b);
    }
    if (offsetAlphaPercent >= 0)
        clip.SetColorAdd(FromPercent(offsetAlphaPercent), offsetColor.r, offsetColor.g, offsetColor.b);
    if (HasScale())
        clip.SetScale(scale.x, scale.y);
}
