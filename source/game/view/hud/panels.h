#pragma once

#include "game/view/hud/hud_common.h"
#include "game/view/hud/hud_views.h"
#include "qz2d/textures/vem_texture.h"

// The small panels of the HUD, each on a clip of its layer.
namespace Game::Hud {

/// Writes the gauge's percentage into the text, in the room that it has: whole percent large, then the hundredths
/// (the tenths from 10 %) small.
void FormatGaugeText(std::int32_t hundredths, std::string& text);

/// From any thread: rasterises the glyphs of every figure that a gauge shows ahead of the frame that makes it, which
/// gives them their chips.
void PrepareGaugeGlyphs();

/// The groove gauge. It also tints the cabinet's lights while a hard gauge is low.
class HudGauge {
public:
    HudGauge(SharedLayer layer, std::string clipName, GaugeKindLevel gauge, QZ2D::Priority priority);
    void SetTarget(float percent) { m_value.target = ToGaugeHundredths(percent); }
    void Update();
    void Draw() { m_text.Draw(); }

private:
    void TintLights() const;

    SharedLayer m_layer;
    std::string m_clipName;
    GaugeKind m_kind;
    RollingValue m_value;
    CULKazariFont m_text;
    std::string m_percent;
};

/// The jacket, level, track number, title and progress.
class HudTrack {
public:
    HudTrack(SharedLayer layer, std::string clipName, const HudSetup::Chart& chart, QZ2D::Priority priority,
             bool league);
    void Update();
    void Draw();

    float progress = 0;

private:
    SharedLayer m_layer;
    std::string m_clipName;
    std::string m_timeBarPath;  ///< kept, as the bar is looked up every frame
    qz2d::VemTexturePtr m_jacket;
    LevelPlate m_level;
    CULKazariFont m_titleText;
};

/// The tempo and speed, their coming change, the timing offsets, and the multiplier while it is being changed.
class HudSpeed {
public:
    HudSpeed(SharedLayer layer, std::shared_ptr<const HiSpeedParams> hiSpeed,
             std::shared_ptr<const GameOffsetParams> offsets, QZ2D::Priority priority, bool extraSpeedText);
    void Update();
    void Draw();

    float bpm = 0;
    float nextBpm = 0;
    float changeFactor = 0;
    float changeCountdown = 0;

private:
    enum Text { Bpm, Speed, NextBpm, NextSpeed, JudgeOffset, VisualOffset, Multiplier, Label, Recommended, kTextCount };

    void UpdateBpmChangeText();
    void Slide();

    SharedLayer m_layer;
    std::shared_ptr<const HiSpeedParams> m_hiSpeed;
    std::shared_ptr<const GameOffsetParams> m_offsets;
    bool m_wide;
    std::array<CULKazariFont, kTextCount> m_texts;
};

/// Minutes and seconds; never below zero.
std::string FormatPremiumTime(std::int64_t seconds);

/// The time that is left of a premium-time credit, and its options.
class HudPremiumFree {
public:
    HudPremiumFree(SharedLayer layer, const std::string& timerPath, std::string optionPath, PremiumOptionSource options,
                   QZ2D::Priority textPriority);
    void Update();
    void Draw();

private:
    SharedLayer m_layer;
    std::string m_optionPath;
    PremiumOptionSource m_options;
    CULKazariFontMcOff m_timeText;
    CULKazariFontMcOff m_retryText;
};

}  // namespace Game::Hud
