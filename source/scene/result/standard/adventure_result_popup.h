#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/state_machine.h"
#include "platform/stop_watch.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"

// The adventure's pop-up on a result: the character and its food, what this track earned and the running total, and
// the bonus lines that slide in one after the other while both numbers count. Main thread only.

/// A number that counts towards its target by one each interval.
class CountUpNumberText {
public:
    void Create(const QZ2D::CLayerBase* layer, std::string_view clipName, QZ2D::Priority priority, std::string format,
                int start, float intervalMs);
    void Add(int delta);
    void Update();
    void Draw() { m_text.Draw(); }
    int GetValue() const { return m_value; }
    int GetRemaining() const { return m_remaining; }
    CULKazariFontMcOff& GetText() { return m_text; }

private:
    std::string m_format;
    CULKazariFontMcOff m_text;
    StopWatch m_watch;
    float m_intervalMs = 0;
    int m_value = 0;
    int m_remaining = 0;
};

namespace scene {

struct AdventureBonusLine {
    std::string name;
    int value = 0;
};

}  // namespace scene

class PawletAdventureResultPopUp {
public:
    static constexpr float kIntervalMs = 25.0f;
    static constexpr float kNextIntervalMs = 1.0f;

    /// `lower` sets it below the members' panels; in NEXT mode it counts the squares still to go down.
    void Create(QZ2D::Priority priority, int startTotal, std::vector<scene::AdventureBonusLine> bonuses, bool lower,
                bool nextMode);
    void Start();
    /// Until then it neither updates nor draws.
    bool IsCreated() const { return m_runner.GetState() != nullptr; }
    bool IsIdle() const { return m_runner.Is(&PawletAdventureResultPopUp::StateFuncIdle); }
    void Update();
    void Draw();
    /// Fades its layers with the panel that it belongs to.
    void SetColorMulPercent(int percent);
    const CountUpNumberText& GetEarned() const { return m_earned; }
    const CountUpNumberText& GetTotal() const { return m_total; }

    void StateFuncIdle() {}
    void StateFuncPopIn();
    void StateFuncBonus();

private:
    enum class BonusStep { Swap, Show, Done };

    QZ2D::CLayerBase* GetResultLayer() const { return m_layers.GetLayer(0); }
    QZ2D::CLayerBase* GetBonusLayer(int index) const { return m_layers.GetLayer(index); }

    StateFuncRunner<PawletAdventureResultPopUp> m_runner;
    CLayerSet m_layers;
    QZ2D::Priority m_priority = 0;
    int m_currentBonus = 1;
    std::deque<scene::AdventureBonusLine> m_bonuses;
    CULKazariFontMcOff m_bonusTexts[2];
    CountUpNumberText m_earned;
    CountUpNumberText m_total;
    bool m_nextMode = false;
};
