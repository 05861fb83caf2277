#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "qz2d/text/kazari_font.h"
#include "qz2d/text/rich_text.h"

/// A decorated text with its pictures at a position on the main screen. It can blink between two texts.
class CRichTextLabel {
public:
    static constexpr unsigned kBlinkPeriod = 30;

    CRichTextLabel();
    ~CRichTextLabel();

    /// Without a font set it makes one of its own. It starts hidden, at (0, 0).
    void Setup(std::string_view clipName = {}, FontSet* fontSet = nullptr);
    void Reset();

    /// Taken as it stands, never as a format.
    void SetText(std::string_view text);
    /// Unless `second` is empty, the two take turns in place of the text.
    void SetBlinkTexts(std::string_view first, std::string_view second);
    void SetPosition(int x, int y) { m_position = {x, y}; }
    void SetVisible(bool visible) { m_visible = visible; }
    /// Moves the pictures against the text.
    void SetXShift(int shift);

    void Update();
    void Draw();

    /// Null until it is set up.
    FontSet* GetFontSet() const { return m_fontSet; }
    CKazariFont* GetTextObject() { return m_text ? &*m_text : nullptr; }

private:
    void MovePictures(int dx);

    QZ2D::Point m_position;
    bool m_visible = false;
    std::optional<CULKazariFontMcOff> m_text;
    RichText::Elements m_pictures;
    std::unique_ptr<FontSet> m_ownFontSet;
    FontSet* m_fontSet = nullptr;
    int m_xShift = 0;
    std::string m_firstText;
    std::string m_secondText;
    unsigned m_blinkCounter = 0;
};

namespace qz2d {

/// The label that shows the online service's notice.
CRichTextLabel& GetRichTextLabel();

}  // namespace qz2d
