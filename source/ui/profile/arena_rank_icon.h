#pragma once

#include <string_view>

#include "qz2d/binders/ul_composition.h"

/// The icon of an arena rank, as a layer of its own over a clip of the owner's.
class CArenaRankIconComponent {
public:
    void Create(QZ2D::CLayerBase* layer, std::string_view clipPath, QZ2D::Priority priority, bool show, bool holdStart);
    void Update();
    /// An unknown rank changes nothing.
    void SetRank(int rank);
    void SetPriority(QZ2D::Priority priority);

    bool visible = true;

private:
    CULComposition m_composition;
    bool m_holdStart = false;
};
