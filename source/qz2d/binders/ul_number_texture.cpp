#include "qz2d/binders/ul_number_texture.h"

#include <algorithm>
#include <cstdlib>

#include "platform/math/numbers.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/file_data.h"

using namespace QZ2D;

namespace {

std::array<std::string, 10> NameDigits(const char* format) {
    std::array<std::string, 10> names;
    for (int digit = 0; digit < std::ssize(names); ++digit)
        names[digit] = FixedFormatString<64>(format, digit);
    return names;
}

VEM_BITMAP_INFO FindPicture(int package, std::string_view name) {
    if (package == CULTexture::kAnyPackage)
        return FindBitmapInfo(name);
    const CFileData* loaded = GraphicUtility::RequirePackage(package);
    return loaded ? loaded->GetBitmapInfo(name) : VEM_BITMAP_INFO{};
}

}  // namespace

bool CULNumberTexture::Init(CLayerBase* layer, int digitCount, bool zeroFill, bool styled, ClipNames clipNames,
                            const char* digitFormat, const char* extraClipName, const char* extraFormat) {
    if (digitCount < 0 || digitCount > kMaxDigits || digitCount > std::ssize(clipNames))
        return false;
    Release();
    m_layer = layer;
    m_zeroFill = zeroFill;
    m_styled = styled;
    SetDigitFormat(digitFormat);
    for (const char* clipName : clipNames.first(digitCount))
        m_digits.emplace_back().InitSimple(layer, clipName, m_digitNames[0]);
    rollingValue = {.shown = 0, .target = 0};
    Rebuild();

    if (extraClipName && extraFormat) {
        m_extraNames = NameDigits(extraFormat);
        m_extra.emplace().InitSimple(layer, extraClipName, m_extraNames[0]);
    }
    return true;
}

bool CULNumberTexture::InitStyled(CLayerBase* layer, int digitCount, bool zeroFill, ClipNames clipNames,
                                  const char* digitFormat, const char* extraClipName, const char* extraFormat) {
    return Init(layer, digitCount, zeroFill, true, clipNames, digitFormat, extraClipName, extraFormat);
}

bool CULNumberTexture::InitFromRecord(const Record& record) {
    return InitStyled(record.layer, record.digitCount, record.zeroFill, record.clipNames, record.digitFormat,
                      record.extraClipName, record.digitFormat);
}

void CULNumberTexture::Release() {
    m_digits.clear();
    m_extra.reset();
}

void CULNumberTexture::SetNumber(int value, int frames) {
    int largest = 0;
    for (std::size_t i = 0; i < m_digits.size(); ++i)
        largest = largest * 10 + 9;
    rollingValue.target = std::clamp(value, 0, largest);
    m_dirty = true;

    const int distance = std::abs(rollingValue.shown - rollingValue.target);
    if (frames < 1) {
        rollingValue.shown = rollingValue.target;
    } else if (distance == 0) {
        rollingValue.step = 1;
    } else {
        rollingValue.step = std::max(distance / frames, 1);
        rollingValue.framesPerStep = std::max(frames / distance, 1);
    }
}

void CULNumberTexture::SetStyleA(int alphaPercent, float red, float green, float blue) {
    ChangeStyle(m_digitStyle, {alphaPercent, {red, green, blue, 1}});
}

void CULNumberTexture::SetStyleB(int fillAlphaPercent, float red, float green, float blue) {
    ChangeStyle(m_fillFactors, {fillAlphaPercent, {red, green, blue, 1}});
}

void CULNumberTexture::ChangeStyle(Style& style, const Style& next) {
    const bool same = style.alphaPercent == next.alphaPercent && FloatNearlyEqual(style.color.r, next.color.r) &&
                      FloatNearlyEqual(style.color.g, next.color.g) && FloatNearlyEqual(style.color.b, next.color.b);
    style = next;
    if (!same)
        Rebuild();
}

void CULNumberTexture::SetDigitFormat(const char* digitFormat) {
    m_digitNames = NameDigits(digitFormat);
    m_dirty = true;
}

void CULNumberTexture::Update() {
    const int before = rollingValue.shown;
    rollingValue.Update();
    if (m_dirty || rollingValue.shown != before)
        Rebuild();
    m_dirty = false;
}

void CULNumberTexture::Draw() {
    if (!m_layer || !m_layer->IsShown())
        return;
    for (CULTexture& digit : m_digits)
        digit.Update();
    if (m_extra)
        m_extra->Update();
}

void CULNumberTexture::ResetApplied() {
    for (CULTexture& digit : m_digits)
        digit.ResetApplied();
    if (m_extra)
        m_extra->ResetApplied();
}

void CULNumberTexture::Rebuild(int value) {
    value = std::max(value == kShownValue ? rollingValue.shown : value, 0);
    int rest = value;
    for (CULTexture& position : m_digits) {
        bool shown = true;
        if (value == 0 && !zeroTextureName.empty())
            GivePicture(position, zeroTextureName, m_digitStyle);
        else if (rest > 0 || &position == &m_digits.front())
            GivePicture(position, m_digitNames[rest % 10], m_digitStyle);
        else if (m_zeroFill)
            GivePicture(position, fillTextureName.empty() ? m_digitNames[0] : fillTextureName, GetFillStyle());
        else
            shown = false;
        position.SetVisible(shown && visible);
        rest /= 10;
    }
    if (m_extra)
        GivePicture(*m_extra, m_extraNames[std::abs(extraValue % 10)], m_digitStyle);
}

CULNumberTexture::Style CULNumberTexture::GetFillStyle() const {
    const ColorF& color = m_digitStyle.color;
    const ColorF& factors = m_fillFactors.color;
    int alphaPercent = m_digitStyle.alphaPercent;
    if (m_fillFactors.alphaPercent >= 0)
        alphaPercent = m_fillFactors.alphaPercent * (alphaPercent < 0 ? 100 : alphaPercent) / 100;
    return {alphaPercent, {color.r * factors.r, color.g * factors.g, color.b * factors.b, 1}};
}

void CULNumberTexture::GivePicture(CULTexture& position, std::string_view textureName, const Style& style) const {
    VEM_BITMAP_INFO picture = FindPicture(packageId, textureName);
    picture.width = static_cast<int>(static_cast<float>(picture.width) * scale);
    picture.height = static_cast<int>(static_cast<float>(picture.height) * scale);
    position.SetBitmapInfo(picture);
    if (!m_styled)
        return;
    position.alphaPercent = style.alphaPercent;
    position.color = style.color;
    position.offsetAlphaPercent = offsetAlphaPercent;
    position.offsetColor = offsetColor;
}
