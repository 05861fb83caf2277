#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qz2d/layers/layer.h"
#include "qz2d/textures/vem_texture.h"
#include "scene/result/total/stamps/complete/comp_stamp_progress.h"

// The view of one completion-stamp sheet: a square for each track, the goal, the cleared count and a gauge of a
// segment for each reward. Every part holds the sheet's layer, which goes with the last of them.
namespace CompStamp {

using SharedLayer = std::shared_ptr<QZ2D::CLayerBase>;

enum class Phase { In = 0, InEnd = 1, Out = 2, OutEnd = 3 };

class CompStampSquareView {
public:
    enum class State { Off = 0, On = 1, Loop = 2 };

    CompStampSquareView(SharedLayer layer, std::string clip);

    void SetMusic(int musicId, int chart);
    void SetState(State state);
    /// Also every clip of its name.
    void Hide();
    bool HasLabel(std::string_view label) const;
    void PlayLabel(std::string_view label);

private:
    QZ2D::CMovieClip* GetClip() const { return m_layer->GetMovieClip(m_clip); }

    SharedLayer m_layer;
    std::string m_clip;
    qz2d::VemTexturePtr m_jacket;
};

class CompStampGaugeView {
public:
    CompStampGaugeView(SharedLayer layer, std::string clip, int steps);

    void Update();
    int GetSteps() const { return m_steps; }
    /// The frame that shows so many of its steps filled; 0 for none.
    float GetFrameOf(int filled) const;
    void SetTarget(float frame, bool immediately);
    float GetCurrent() const { return m_current; }

private:
    SharedLayer m_layer;
    std::string m_clip;
    float m_current = 0;
    float m_target = 0;
    int m_steps = 0;
    std::map<int, float> m_frames;
};

class ICompStampView {
public:
    virtual ~ICompStampView() = default;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetProgress(int cleared, bool immediately) = 0;
    virtual std::shared_ptr<CompStampSquareView> GetSquare(int index) const = 0;
    virtual const std::vector<std::shared_ptr<CompStampSquareView>>& GetSquares() const = 0;
    virtual std::shared_ptr<CompStampSquareView> GetGoal() const = 0;
    virtual void PlayPhase(Phase phase, bool variant) = 0;
    virtual bool IsAtPhase(Phase phase, int offset) const = 0;
    virtual bool IsBetweenPhases(Phase first, Phase second) const = 0;
};

class CompStampView final : public ICompStampView {
public:
    /// Without its layer the view is empty: it has no squares, goal or gauges, and does nothing.
    CompStampView(const SheetDef& sheet, QZ2D::Priority priority);

    void Update() override;
    void Draw() override {}
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    void SetProgress(int cleared, bool immediately) override;
    std::shared_ptr<CompStampSquareView> GetSquare(int index) const override;
    const std::vector<std::shared_ptr<CompStampSquareView>>& GetSquares() const override { return m_squares; }
    std::shared_ptr<CompStampSquareView> GetGoal() const override { return m_goal; }
    void PlayPhase(Phase phase, bool variant) override;
    bool IsAtPhase(Phase phase, int offset) const override;
    bool IsBetweenPhases(Phase first, Phase second) const override;

    const std::vector<std::shared_ptr<CompStampGaugeView>>& GetGauges() const { return m_gauges; }

private:
    SharedLayer m_layer;
    std::vector<std::shared_ptr<CompStampSquareView>> m_squares;
    std::shared_ptr<CompStampSquareView> m_goal;
    std::vector<std::shared_ptr<CompStampGaugeView>> m_gauges;
};

}  // namespace CompStamp
