#pragma once

#include <array>
#include <memory>

#include "game/core/context_records.h"
#include "game/view/hud/hud_common.h"

namespace Game::Hud {

struct HudSpeedReadySettings {
    float bpm = 0;  ///< shown whole
    QZ2D::Priority layerPriority = 0;
    QZ2D::Priority textPriority = 0;
    /// Spreads the timing offsets wider and shows the recommended speed.
    bool wide = false;
};

/// While a match waits for its players: the tempo, the speed, the multiplier while it is being changed, and the
/// timing offsets. Its owner draws `texts`.
class HudSpeedReady {
public:
    enum class Phase : std::uint32_t { In = 0, Loop = 1, Out = 2 };
    enum Text { Bpm, Speed, JudgeOffset, VisualOffset, Multiplier, Label, Recommended, kTextCount };
    /// Its layer's, of the matching's package.
    static constexpr char kSymbol[] = "hispeed";

    HudSpeedReady(std::shared_ptr<const HiSpeedParams> hiSpeed, std::shared_ptr<const GameOffsetParams> offsets,
                  const HudSpeedReadySettings& settings);
    void Update();
    /// Another value does nothing.
    void SetPhase(std::uint32_t phase);
    bool IsShown() const { return m_shown; }
    bool IsWide() const { return m_settings.wide; }
    const GameOffsetParams& GetOffsets() const { return *m_offsets; }

    std::array<CULKazariFont, kTextCount> texts;

    /// Lays out every glyph of the tempo, the speed and the multiplier, so that the frame that first draws them
    /// rasterises none; the offsets, shown only where one is set, are left to their first draw. Any thread: it holds
    /// the font set for one glyph at a time.
    static void LayOutGlyphs();
    /// Rasterises the same glyphs and leaves them to the draws that first lay them out, which give them their places
    /// in the font set's texture. Any thread, as LayOutGlyphs.
    static void PrepareGlyphs();

private:
    void Slide();

    bool m_shown = false;
    SharedLayer m_layer;
    HudSpeedReadySettings m_settings;
    std::shared_ptr<const HiSpeedParams> m_hiSpeed;
    std::shared_ptr<const GameOffsetParams> m_offsets;
};

}  // namespace Game::Hud
