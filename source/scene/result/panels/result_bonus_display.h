#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "gamedata/progress/result_bonus.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"

namespace scene {

/// How far right of the area a card lies on a frame of the slide: it arrives 10 frames after the one before.
int GetBonusCardSlide(int index, int frame);
/// The most that `cards` cards scroll in an area of that height.
int GetBonusScrollLimit(int cards, int areaHeight);
/// Whether cards wait above and below the area, scrolled `scroll` of at most `limit`.
struct BonusMoreSigns {
    bool above = false;
    bool below = false;
    bool operator==(const BonusMoreSigns&) const = default;
};
BonusMoreSigns GetBonusMoreSigns(float scroll, int limit);

}  // namespace scene

/// The bonus lines of a track as cards that slide into the panel's bonus area one after another; the knobs scroll
/// them when they do not fit.
class CResultBonusDisplay {
public:
    static constexpr int kCardHeight = 30;

    CResultBonusDisplay();
    ~CResultBonusDisplay();

    void SetBonusList(QZ2D::Priority priority, const ResultBonusList& list);
    /// Starts the slide; the first clip's area, or the second's when the cards do not fit it.
    void SetDisplayArea(const QZ2D::CMovieClip* area, const QZ2D::CMovieClip* alternative);
    /// Takes the layer's signs that more cards wait above or below the area, shown only while they do.
    void SetMoreSigns(QZ2D::CLayerBase& layer);
    void UpdateDisplay();
    void Draw();
    void Release();
    void SetVisible(bool visible);

    bool IsIdle() const { return m_runner.Is(&CResultBonusDisplay::StateFuncIdle); }
    int GetCardCount() const { return m_cardCount; }

private:
    struct CResultBonusDisplayFuda {
        QZ2D::LayerPtr layer;
        CULKazariFont name;
        CULKazariFont value;
    };

    bool CreateCard(CResultBonusDisplayFuda& card, const std::string& name, int value, QZ2D::Priority priority);

    void StateFuncIdle() {}
    void StateFuncSlideIn();

    void ShowMoreSigns(int scrollLimit);

    StateFuncRunner<CResultBonusDisplay> m_runner;
    QZ2D::CLayerBase* m_signLayer = nullptr;
    std::optional<scene::BonusMoreSigns> m_shownSigns;
    bool m_visible = true;
    float m_scrollTarget = 0;
    float m_scrollPosition = 0;
    int m_cardCount = 0;
    QZ2D::Rect m_area{};
    std::array<CResultBonusDisplayFuda, ResultBonusList::kMostLines> m_cards;
};
