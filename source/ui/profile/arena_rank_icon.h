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
    /// Plays the icon's effect once more, on the next Update.
    void Replay() { m_replay = true; }

    bool visible = true;

private:
    CULComposition m_composition;
    bool m_holdStart = false;
    /// The effect plays when the icon appears and when it is asked to replay; in between it rests.
    bool m_replay = true;
};
