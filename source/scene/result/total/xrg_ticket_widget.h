#pragma once

#include <string>

#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"

/// The pro-league tickets of the credit: those collected and the total, on a clip of the totals panel.
class CXrgTicketWidget {
public:
    static constexpr int kMostShown = 9999;

    void Create(QZ2D::CLayerBase* layer, std::string clipName, QZ2D::Priority priority);
    CXrgTicketWidget& SetStartFrame(bool play);
    CXrgTicketWidget& SetVisible(bool visible);
    CXrgTicketWidget& SetCounts(int collected, int total);
    void Update();
    void Draw();

    /// Null without the layer or the clip.
    QZ2D::CMovieClip* GetClip() const;

private:
    QZ2D::CLayerBase* m_layer = nullptr;
    std::string m_clipName;
    QZ2D::Priority m_priority = 0;
    CULKazariFont m_collected;
    CULKazariFont m_total;
};

namespace scene {

/// "[sz:36]..." with the count, at most 9999.
std::string FormatTicketCount(int count);

}  // namespace scene
