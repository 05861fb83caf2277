#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "qz2d/text/text_types.h"

/// One line of text in a numbered font, kept from frame to frame.
class TextLine {
public:
    /// These measure it in the font that is set.
    void SetText(std::string_view text);
    [[gnu::format(printf, 2, 3)]] void SetTextF(const char* format, ...);
    const std::string& GetText() const { return m_text; }
    float GetWidth() const { return m_width; }

    void SetFont(int font) { m_font = font; }
    /// TextAlign bits.
    void SetAlign(std::uint32_t align) { m_align = align; }
    void SetPosition(int x, int y) { m_position = {x, y}; }
    void SetColor(const QZ2D::ColorF& color) { m_color = color; }
    void SetPriority(QZ2D::Priority priority) { m_priority = priority; }
    /// A wider text is narrowed to it; 0 or less for no limit.
    void SetMaxWidth(float width) { m_maxWidth = width; }
    void SetClipRect(const std::optional<QZ2D::Rect>& rect) { m_clipRect = rect; }
    void SetVisible(bool visible) { m_visible = visible; }
    /// Turns the one-byte characters of later texts into full-width ones.
    void SetFullWidth(bool fullWidth) { m_fullWidth = fullWidth; }

    std::uint32_t GetAlign() const { return m_align; }
    QZ2D::Point GetPosition() const { return m_position; }
    const QZ2D::ColorF& GetColor() const { return m_color; }

    void Draw() const;

private:
    int m_font = 0;
    std::uint32_t m_align = TextAlign::kLeft | TextAlign::kTop;
    std::string m_text;
    QZ2D::Point m_position;
    QZ2D::ColorF m_color = vem::kWhite;
    QZ2D::Priority m_priority = 0;
    float m_width = 0;
    float m_maxWidth = -1;
    std::optional<QZ2D::Rect> m_clipRect;
    bool m_visible = true;
    bool m_fullWidth = false;
};

/// A text line that takes its place and alpha from a placeholder clip.
class ClipTextLine : public TextLine {
public:
    void SetPlaceholder(const QZ2D::CLayerBase* layer, std::string_view clipName);
    void SetOffset(int x, int y) { m_offset = {x, y}; }
    /// Limits the text to the placeholder's width.
    void SetUseClipWidth(bool use) { m_useClipWidth = use; }

    void UpdateFromClip();
    bool IsBound() const { return m_bound; }

private:
    const QZ2D::CLayerBase* m_layer = nullptr;
    std::string m_clipName;
    QZ2D::Point m_offset;
    bool m_useClipWidth = false;
    bool m_bound = false;
};
