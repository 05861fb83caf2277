#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/interpolation.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"

// The window that deals the play's move points before the walk: a column of cards, five to a page, that slide in from
// the right and out to the left, and the total. Main thread only.

namespace PawletAdventure::TotalResult {

struct PawAdvPowerEntry {
    int kind = 0;
    int moves = 0;
    std::string name;
};

class PawAdvBonusFuda {
public:
    PawAdvBonusFuda(QZ2D::Priority priority, int value, const std::string& text);

    /// Lays the card at the position, cut to the column, and gives the position of the next one, a card's height
    /// lower.
    QZ2D::PointF Place(QZ2D::PointF position, const QZ2D::Rect& column, const QZ2D::ColorF& colour);
    void Draw();
    bool IsMoving() const;
    void Slide(Interpolations::Curve<double, int> track) { m_slide = std::move(track); }

private:
    QZ2D::LayerPtr m_layer;
    CULKazariFontMcOff m_name;
    CULKazariFontMcOff m_value;
    Interpolations::Curve<double, int> m_slide;
};

class PawAdvBonusFudaList {
public:
    static constexpr int kPageCards = 5;

    PawAdvBonusFudaList(QZ2D::CLayerBase* layer, std::string clipPath, QZ2D::Priority priority);

    void EnqueueCard(int kind, int value, std::string text);
    void RequestNextPage() { m_showRequest = true; }
    void Update();
    void Draw();

    bool HasPendingCards() const { return !m_pending.empty(); }
    bool HasShownCards() const { return !m_shown.empty(); }
    bool HasLeavingCards() const { return !m_leaving.empty(); }
    bool IsWaitingForRequest() const { return m_runner.Is(&PawAdvBonusFudaList::StateFuncShowPage); }
    int GetShownTotal() const { return m_shownTotal; }
    void ResetShownTotal() { m_shownTotal = 0; }
    void ClearPending() { m_pending.clear(); }

    void StateFuncShowPage();
    void StateFuncWaitSlide();

private:
    struct Pending {
        int kind;
        int value;
        std::string text;
    };

    StateFuncRunner<PawAdvBonusFudaList> m_runner;
    std::vector<std::unique_ptr<PawAdvBonusFuda>> m_shown;
    std::vector<std::unique_ptr<PawAdvBonusFuda>> m_leaving;
    QZ2D::Priority m_priority;
    QZ2D::CLayerBase* m_layer;
    std::string m_clipPath;
    std::deque<Pending> m_pending;
    bool m_showRequest = false;
    int m_shownTotal = 0;
};

class PawAdvGetPowerCutIn {
public:
    enum class Label { In = 0, InEnd = 1, Out = 2, OutEnd = 3 };

    PawAdvGetPowerCutIn(QZ2D::Priority layerPriority, QZ2D::Priority cardPriority);

    void ShowNextPage();
    /// With the clips inside that have the label, when asked.
    void SetState(Label label, bool withChildren);
    bool IsPast(Label label) const;
    /// Once a frame, from the scene: the cards, and the total counting towards what they have shown.
    void Update();
    void Draw();
    PawAdvBonusFudaList& GetList() { return *m_list; }
    int GetDisplayedTotal() const { return m_displayedTotal; }
    void SetDisplayedTotal(int total);

private:
    void SetNumber(int value);

    QZ2D::LayerPtr m_layer;
    std::unique_ptr<PawAdvBonusFudaList> m_list;
    int m_displayedTotal = 0;
};

/// One frame of the total counting towards `target`: a share of the distance that grows with the frame's length, at
/// least one.
int StepCutInTotal(int shown, int target, std::int64_t frameNanoseconds);

}  // namespace PawletAdventure::TotalResult
