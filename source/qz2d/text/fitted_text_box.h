#pragma once

#include <string>
#include <string_view>

#include "qz2d/types.h"

/// A decorated text that is centred in a placeholder clip's box and shrunk, along each axis, to fit it.
class FittedTextBox {
public:
    void Setup(QZ2D::Priority priority, std::string_view text, const QZ2D::CLayerBase* layer,
               std::string_view clipName);
    void Update();
    void Draw() const;

private:
    const QZ2D::CLayerBase* m_layer = nullptr;
    std::string m_clipName;
    std::string m_text;
    QZ2D::Priority m_priority = 0;
    QZ2D::Size m_textSize;
    QZ2D::PointF m_position;
    QZ2D::PointF m_scale{1, 1};
    QZ2D::ColorF m_color = vem::kWhite;
    bool m_bound = false;
};
