/*
 * Joins one decorated text and the pictures named in it into a label that is drawn at a common
 * position. Setup has to come first, since without a text object SetText and Draw do nothing.
 * SetText hands the string to the text object and parses it again for pictures, whose positions
 * then carry the horizontal shift. Draw advances the blinking, then draws the text and the
 * pictures.
 */
#include "qz2d/text/rich_text_label.h"

#include "qz2d/immortal.h"
#include "qz2d/text/font_set.h"

namespace {

constexpr int kOwnGlyphCapacity = 65536;
constexpr int kOwnTextureSize = 1024;
/// The shift at which pictures lie where their tags say.
constexpr int kNeutralShift = 30;

}  // namespace

CRichTextLabel::CRichTextLabel() = default;
CRichTextLabel::~CRichTextLabel() = default;

void CRichTextLabel::Setup(std::string_view clipName, FontSet* fontSet) {
    // Drops the previous text, pictures and font set, so Setup may be called again. The blink
    // texts and their counter are kept.
    Reset();
    if (!fontSet) {
        m_ownFontSet = std::make_unique<FontSet>(kOwnGlyphCapacity);
        m_ownFontSet->Create(kOwnGlyphCapacity, kOwnTextureSize, kOwnTextureSize);
        m_ownFontSet->SetFont(0, FontFace::kStandard);
        m_ownFontSet->RegisterPictureGlyphs();
    }
    m_fontSet = fontSet ? fontSet : m_ownFontSet.get();
    m_text.emplace().SetupOnClip(nullptr, clipName, 0);
    m_position = {};
    m_xShift = 0;
}

void CRichTextLabel::Reset() {
    m_text.reset();
    m_pictures.clear();
    m_fontSet = nullptr;
    m_ownFontSet = nullptr;
    m_visible = false;
}

void CRichTextLabel::SetText(std::string_view text) {
    if (!m_text)
        return;
    m_text->SetText(text);
    m_text->MeasureText();
    m_pictures = RichText::Parse(text);
    RichText::LoadImages(m_pictures);
    // Freshly parsed pictures lie where their tags say, so they need the whole shift: 50 moves
    // them 20 right, 0 moves them 30 left.
    MovePictures(m_xShift - kNeutralShift);
}

void CRichTextLabel::SetBlinkTexts(std::string_view first, std::string_view second) {
    m_firstText = first;
    m_secondText = second;
}

void CRichTextLabel::SetXShift(int shift) {
    // The pictures already carry the old shift, so only the difference is added: from 30 to 50
    // moves them by 20.
    MovePictures(shift - m_xShift);
    m_xShift = shift;
}

void CRichTextLabel::MovePictures(int dx) {
    for (RichText::Element& picture : m_pictures)
        picture.x += dx;
}

void CRichTextLabel::Update() {
    if (m_visible && m_text)
        m_text->Update();
}

void CRichTextLabel::Draw() {
    if (!m_text)
        return;
    // The counter runs from 0 to 59, one step per Draw, and goes on while the label is hidden.
    // Below 30 the first text shows. Only the text object changes; the pictures remain those of
    // the last SetText.
    if (!m_secondText.empty()) {
        m_blinkCounter = (m_blinkCounter + 1) % (2 * kBlinkPeriod);
        m_text->SetText(m_blinkCounter < kBlinkPeriod ? m_firstText : m_secondText);
    }
    if (!m_visible)
        return;
    m_text->SetPosition(static_cast<float>(m_position.x), static_cast<float>(m_position.y));
    m_text->Draw();
    for (RichText::Element& picture : m_pictures)
        RichText::DrawElement(picture, m_position.x, m_position.y);
}

namespace qz2d {

CRichTextLabel& GetRichTextLabel() {
    static auto& label = QZ2D::MakeImmortal<CRichTextLabel>();
    return label;
}

}  // namespace qz2d
