/*
 * Keeps a text with its measured width and prints it through FontManager's shared state. SetText
 * measures at once, so the font and full-width setting must come before it. ClipTextLine refreshes
 * its place and alpha in UpdateFromClip, which belongs before Draw.
 */
#include "qz2d/font/text_line.h"

#include <cstdarg>

#include "platform/text/characters.h"
#include "platform/text/format.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/layers/layer.h"

namespace {

constexpr std::size_t kMaxBytes = 255;

/// A placeholder's pivot is its centre, so its edges lie that far to either side.
int PointOf(QZ2D::Anchor anchor, int position, int pivot) {
    // At position 200 with pivot 50, Center gives 200, End 250 and the remaining case 150.
    return anchor == QZ2D::Anchor::Center ? position
           : anchor == QZ2D::Anchor::End  ? position + pivot
                                          : position - pivot;
}

}  // namespace

void TextLine::SetText(std::string_view text) {
    // Cut after the conversion, so the limit counts the full-width bytes.
    m_text = platform::CutToBytes(m_fullWidth ? std::string_view(platform::ToFullWidth(text)) : text, kMaxBytes);
    m_width = FontManager::MeasureText(m_font, m_text);
}

void TextLine::SetTextF(const char* format, ...) {
    std::string text;
    va_list arguments;
    va_start(arguments, format);
    if (format)
        FormatStringV(text, format, arguments);
    va_end(arguments);
    SetText(text);
}

void TextLine::Draw() const {
    if (!m_visible)
        return;
    FontManager::PrintState& state = FontManager::GetState();
    state.clip = m_clipRect;
    // A width of 300 with a limit of 200 gives a scale of 2/3.
    state.scaleX = m_maxWidth > 0 && m_width > m_maxWidth ? m_maxWidth / m_width : 1;
    FontManager::PrintExPriority(m_position.x, m_position.y, m_color, m_font, m_align, m_priority, "%s",
                                 m_text.c_str());
    // The state is shared, so later prints would otherwise inherit this line's scale and clip.
    state.scaleX = 1;
    state.clip.reset();
}

void ClipTextLine::SetPlaceholder(const QZ2D::CLayerBase* layer, std::string_view clipName) {
    m_layer = layer;
    m_clipName = clipName;
}

void ClipTextLine::UpdateFromClip() {
    const bool isShown = m_layer && !m_clipName.empty() && m_layer->IsShown();
    QZ2D::CMovieClip* clip = isShown ? m_layer->GetMovieClip(m_clipName) : nullptr;
    m_bound = clip != nullptr;
    // The text keeps its last place, alpha and visibility; callers can ask IsBound.
    if (!m_bound)
        return;
    // The clip only marks the place, and the text is shown instead of it.
    clip->SetVisible(false);
    const QZ2D::Point position = clip->GetScreenPosition();
    const QZ2D::Point pivot = clip->GetPivot();
    SetPosition(PointOf(TextAlign::Horizontal(GetAlign()), position.x, pivot.x) + m_offset.x,
                PointOf(TextAlign::Vertical(GetAlign()), position.y, pivot.y) + m_offset.y);
    QZ2D::ColorF color = GetColor();
    color.a = clip->GetScreenAlpha();
    SetColor(color);
    if (m_useClipWidth)
        SetMaxWidth(static_cast<float>(clip->GetWidth()));
}
