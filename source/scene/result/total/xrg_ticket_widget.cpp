/*
 * Shows two ticket counts as texts on a clip of a layer that it does not own. Create must come
 * first, as it stores the layer and the clip name that the other calls look up; without them the
 * clip calls do nothing. The setters return the widget so that they can be chained.
 */
#include "scene/result/total/xrg_ticket_widget.h"

#include <algorithm>
#include <utility>

#include "platform/text/format.h"
#include "qz2d/text/text_types.h"

namespace {

constexpr std::uint32_t kStartFrameAfterIn = 155;

}  // namespace

namespace scene {

std::string FormatTicketCount(int count) {
    // Only the upper end is limited: 12000 shows as 9999.
    return FormatString("[sz:36][c:ffffff][ol:5][olc:000000]%d", std::min(count, CXrgTicketWidget::kMostShown));
}

}  // namespace scene

void CXrgTicketWidget::Create(QZ2D::CLayerBase* layer, std::string clipName, QZ2D::Priority priority) {
    m_layer = layer;
    m_clipName = std::move(clipName);
    m_priority = priority;
}

QZ2D::CMovieClip* CXrgTicketWidget::GetClip() const {
    return m_layer ? m_layer->GetMovieClip(m_clipName) : nullptr;
}

CXrgTicketWidget& CXrgTicketWidget::SetStartFrame(bool play) {
    // The frame counts from the "in" label: with the label at 10 it is 165.
    if (QZ2D::CMovieClip* clip = GetClip())
        clip->SetFrame(clip->GetLabelFrame("in") + kStartFrameAfterIn, false, play);
    return *this;
}

CXrgTicketWidget& CXrgTicketWidget::SetVisible(bool visible) {
    if (GetClip())
        m_layer->SetClipVisible(m_clipName, visible);
    // The texts are drawn apart from the clip, so they are switched separately, even if the clip
    // is missing.
    m_collected.SetVisible(visible);
    m_total.SetVisible(visible);
    return *this;
}

CXrgTicketWidget& CXrgTicketWidget::SetCounts(int collected, int total) {
    if (!GetClip())
        return *this;
    const auto bind = [&](CULKazariFont& text, const char* child, int value) {
        text.SetupOnClip(m_layer, m_clipName + "/" + child, m_priority, scene::FormatTicketCount(value));
        text.SetAlign(TextAlign::kRight | TextAlign::kMiddle);
    };
    bind(m_collected, "num_get_usr", collected);
    bind(m_total, "num_total_usr", total);
    return *this;
}

void CXrgTicketWidget::Update() {
    m_collected.Update();
    m_total.Update();
}

void CXrgTicketWidget::Draw() {
    m_collected.Draw();
    m_total.Draw();
}
