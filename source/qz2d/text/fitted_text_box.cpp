/*
 * Centres a text in the box of a placeholder clip, or squeezes it where the box is too small.
 * Setup measures the text once and forgets any earlier place. Update then takes position, scale
 * and colour from the clip, and Draw shows nothing until an Update has found it.
 */
#include "qz2d/text/fitted_text_box.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "platform/text/characters.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/kazari_font.h"

namespace {

/// Along one axis: where the text starts, on a whole pixel so that it stays sharp, and its scale.
std::pair<float, float> Fit(float first, float last, int textLength) {
    const float room = last - first;
    const auto length = static_cast<float>(textLength);
    // In a box from 100 to 300, a text 100 long starts at 150 in full size, and one 400 long
    // starts at 100 with scale 0.5. An empty text comes in here too, which keeps the division
    // below from zero.
    if (room > length || textLength == 0)
        return {std::round(first + (room - length) / 2), 1};
    return {first, room / length};
}

}  // namespace

void FittedTextBox::Setup(QZ2D::Priority priority, std::string_view text, const QZ2D::CLayerBase* layer,
                          std::string_view clipName) {
    m_priority = priority;
    // Cut before it is measured, so that the size belongs to the very bytes that Draw sends.
    m_text = platform::CutToBytes(text, CKazariFont::kMaxTextBytes);
    const qz2d::TextBounds bounds = FontEx::GetDefaultFont().Measure(m_text);
    m_textSize = {bounds.Width(), bounds.Height()};
    m_layer = layer;
    m_clipName = clipName;
    m_bound = false;
}

void FittedTextBox::Update() {
    QZ2D::CMovieClip* clip = m_layer && m_layer->IsShown() ? m_layer->GetMovieClip(m_clipName) : nullptr;
    std::array<QZ2D::PointF, 4> corners;
    m_bound = clip && clip->GetScreenCorners(corners);
    if (!m_bound)
        return;
    std::tie(m_position.x, m_scale.x) = Fit(corners[0].x, corners[1].x, m_textSize.width);
    std::tie(m_position.y, m_scale.y) = Fit(corners[0].y, corners[2].y, m_textSize.height);
    m_color = clip->GetScreenColor();
    clip->SetVisible(false);
}

void FittedTextBox::Draw() const {
    if (m_bound)
        FontEx::GetDefaultFont().DrawText(m_position.x, m_position.y, m_priority, m_text,
                                          {.scaleX = m_scale.x, .scaleY = m_scale.y, .color = m_color});
}
