#pragma once

#include <array>
#include <optional>
#include <string>

#include "qz2d/text/kazari_font.h"
#include "ui/component/mc_manager.h"
#include "ui/profile/radar_renderer.h"

/// The six values of a chart or of a player as a hexagon with numbers, on a clip of the owner's layer. Values are in
/// hundredths of a percent.
class EffectVisualizer : private CMCManager {
public:
    enum class Type { Effect = 0, Player = 1, PlayerWithIntro = 2 };
    /// Which side of the layout's "radar_loop_usr" gives the size.
    enum class SizeMode { Width = 0, Height = 1 };

    EffectVisualizer(Type type, const QZ2D::CLayerBase* layer, std::string_view clipPath,
                     SizeMode sizeMode = SizeMode::Height);

    /// From any thread: offers the texture of the hexagon that a visualizer made so would draw
    /// (`EffectVisualizerTextureRenderer::Offer`), of the size that it finds on the layer. It sets the clip's symbol
    /// as the visualizer does, so the layer is one made for this.
    static void OfferHexagonTexture(Type type, const QZ2D::CLayerBase* layer, std::string_view clipPath,
                                    SizeMode sizeMode = SizeMode::Height);

    /// From the second call on it also shows what has risen.
    void SetValues(const gamedata::RadarMap& values);
    void Update();
    void Draw();
    void SetVisible(bool visible);
    /// The numbers' draw priority; they start at that of the owner's layer as it is when they are made.
    void SetTextPriority(QZ2D::Priority priority);

    /// Null for a corner that the layout gives no numbers.
    const CULKazariFontMcOff* GetValueText(int corner) const {
        return m_texts[corner] ? &m_texts[corner]->value : nullptr;
    }
    const CULKazariFontMcOff* GetRiseText(int corner) const {
        return m_texts[corner] ? &m_texts[corner]->rise : nullptr;
    }

private:
    struct AxisTexts {
        CULKazariFontMcOff value;
        CULKazariFontMcOff rise;
    };

    void CreateHexagon(const QZ2D::CMovieClip& chart, bool playerStyle, SizeMode sizeMode);
    void CreateTexts(int corner);
    void ShowRiseMarker(int corner, bool show);

    std::optional<EffectVisualizerTextureRenderer> m_renderer;
    std::array<std::optional<AxisTexts>, gamedata::kRadarAxisCount> m_texts;
    std::optional<gamedata::RadarMap> m_previousValues;
};
