#include "qz2d/binders/ul_sprite.h"

#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/sprite.h"

using namespace QZ2D;

qz2d::ClipScreenRect GetClipScreenRect(const CMovieClip& clip) {
    const Bounds bounds = clip.GetLocalBounds();
    const Point position = clip.GetScreenPosition();
    const PointF pivot = clip.GetPivotF();
    const PointF scale = clip.GetScreenScale();
    return {{static_cast<int>(static_cast<float>(position.x) - pivot.x * scale.x),
             static_cast<int>(static_cast<float>(position.y) - pivot.y * scale.y), static_cast<int>(bounds.Width()),
             static_cast<int>(bounds.Height())},
            scale};
}

void CULSprite::Setup(CLayerBase* layer, std::string_view clipName, Priority priority,
                      std::optional<std::string_view> textureName, std::uint32_t filterWord, float referenceWidth,
                      float referenceHeight) {
    Init(layer, clipName, textureName);
    m_symbolLayer.reset();
    m_priority = priority;
    m_filterWord = filterWord;
    m_referenceSize = {referenceWidth, referenceHeight};
}

void CULSprite::ResetApplied() {
    CULTexture::ResetApplied();
    m_drawn = false;
}

bool CULSprite::NoteChange(bool changed) {
    if (changed) {
        m_symbolLayer.reset();
        m_drawn = false;
    }
    return changed;
}

bool CULSprite::SetBitmapInfo(const VEM_BITMAP_INFO& info) {
    return NoteChange(CULTexture::SetBitmapInfo(info));
}

bool CULSprite::SetTextureName(std::string_view name, int package) {
    return NoteChange(CULTexture::SetTextureName(name, package));
}

bool CULSprite::SetSymbol(int package, std::string_view name) {
    if (!NoteChange(CULTexture::SetSymbol(package, name)))
        return false;
    if (const CFileData* loaded = GraphicUtility::RequirePackage(package))
        m_symbolLayer.reset(GraphicUtility::CreateLayer(loaded, name, m_priority, 0, false));
    HideSymbolLayer();
    return true;
}

void CULSprite::SetBlendMode(BlendMode mode) {
    CULTexture::SetBlendMode(mode);
    m_drawn = false;
}

void CULSprite::HideSymbolLayer() {
    if (m_symbolLayer)
        m_symbolLayer->Stop(false);
}

void CULSprite::Update() {
    CMovieClip* clip = IsOnShownLayer() ? GetLayer()->GetMovieClip(GetClipName()) : nullptr;
    if (clip) {
        clip->SetVisible(false);
        m_drawn = true;
    }
    if (!clip || !IsVisible())
        return HideSymbolLayer();

    const float opacity = clip->GetScreenAlpha();
    CLayerBase* picture = ShowPicture(opacity);
    if (!picture)
        return;
    Place(*picture, *clip);
    if (alphaPercent != kKeep) {
        const ColorF tint = GetSource() == Source::Symbol ? vem::kWhite : color;
        picture->SetColorMulPercent(static_cast<int>(static_cast<float>(alphaPercent) * opacity), tint.r, tint.g,
                                    tint.b);
    }
}

CLayerBase* CULSprite::ShowPicture(float opacity) {
    if (GetSource() == Source::BitmapInfo)
        return DrawSpriteFromBitmapInfo(GetBitmapInfo(), 0, 0, opacity, m_priority, GetBlendMode());
    if (GetSource() == Source::TextureName && !GetTextureName().empty())
        return DrawSprite(GetTextureName(), 0, 0, opacity, m_priority, GetBlendMode());
    if (GetSource() != Source::Symbol || !m_symbolLayer)
        return nullptr;
    m_symbolLayer->SetVisible(true);
    m_symbolLayer->SetColorMul(opacity, 1, 1, 1);
    return m_symbolLayer.get();
}

PointF CULSprite::ChooseScale(const qz2d::ClipScreenRect& area) const {
    if (m_referenceSize.x > 0 && m_referenceSize.y > 0)
        return {area.scale.x * (static_cast<float>(area.rect.width) / m_referenceSize.x),
                area.scale.y * (static_cast<float>(area.rect.height) / m_referenceSize.y)};
    return scale.x > 0 && scale.y > 0 ? scale : area.scale;
}

void CULSprite::Place(CLayerBase& picture, const CMovieClip& clip) const {
    const qz2d::ClipScreenRect area = GetClipScreenRect(clip);
    const PointF chosen = ChooseScale(area);
    picture.AlignToAnchor(Anchor::Center, Anchor::Center);
    picture.SetEffectFilter(m_filterWord);
    picture.SetScale(chosen.x, chosen.y);
    picture.SetRotation(clip.GetRotation() + rotationOffset);
    picture.SetPosition(area.rect.x + area.rect.width / 2 + offset.x, area.rect.y + area.rect.height / 2 + offset.y);
    picture.EnableClipRect(useClipRect);
    if (useClipRect)
        picture.SetClipRect(clipRect);
    if (group != kMainScreenGroup)
        picture.SetGroup(group);
}
