/*
 * Sets up a radar clip of a layer and keeps its hexagon, numbers and rise markers in step with a
 * set of values. The constructor chooses the clip's symbol, then looks for the parts that this
 * symbol has; a part that is missing is left out, and the later calls pass over it. SetValues
 * hands the targets to the renderer and writes the numbers. Update redraws the hexagon into its
 * texture, which the clip shows by itself, so Draw has only the numbers to draw.
 */
#include "ui/profile/radar_chart.h"

#include <cstdlib>

#include "platform/text/format.h"

namespace {

/// By corner.
constexpr const char* kAxisClips[gamedata::kRadarAxisCount] = {"notes_usr",  "peak_usr",      "tsumami_usr",
                                                               "tricky_usr", "hand_trip_usr", "one_hand_usr"};
constexpr float kTextLift = -3;

// Player and PlayerWithIntro share a symbol; they differ only in where the constructor leaves the
// clip's timeline.
const char* GetChartSymbol(EffectVisualizer::Type type) {
    return type == EffectVisualizer::Type::Effect ? "radar_effect" : "radar_player";
}

/// Null for a chart without it. The chart has taken its type's symbol.
QZ2D::CMovieClip* FindHexagonHolder(const QZ2D::CMovieClip& chart) {
    return chart.GetChild("radar_loop_usr");
}

int GetHexagonSize(const QZ2D::CMovieClip& holder, EffectVisualizer::SizeMode sizeMode) {
    return sizeMode == EffectVisualizer::SizeMode::Width ? holder.GetWidth() : holder.GetHeight();
}

}  // namespace

// The symbol is set first because the children looked up after it belong to it. With an unbound
// clip neither the renderer nor the texts are made.
EffectVisualizer::EffectVisualizer(Type type, const QZ2D::CLayerBase* layer, std::string_view clipPath,
                                   SizeMode sizeMode)
    : CMCManager(layer, clipPath) {
    QZ2D::CMovieClip chart = GetMovieClip();
    if (!chart.IsBound())
        return;
    chart.SetSymbol(GetChartSymbol(type));
    CreateHexagon(chart, type != Type::Effect, sizeMode);
    for (int corner = 0; corner < gamedata::kRadarAxisCount; ++corner) {
        ShowRiseMarker(corner, false);
        if (chart.HasChild(FixedFormatString("syousai_usr/%s", kAxisClips[corner])))
            CreateTexts(corner);
    }
    // PlayerWithIntro is left where it is on its timeline; the other types jump to "stop", unless
    // the label is missing or already is frame 0.
    if (type != Type::PlayerWithIntro && chart.HasLabel("stop") && chart.GetLabelFrame("stop") != 0)
        chart.SetFrameLabel("stop", false, true);
}

// Symbol and size are found just as the constructor finds them. A different size here would offer
// a texture that the renderer does not match, and it would make its own.
void EffectVisualizer::OfferHexagonTexture(Type type, const QZ2D::CLayerBase* layer, std::string_view clipPath,
                                           SizeMode sizeMode) {
    QZ2D::CMovieClip* chart = layer ? layer->GetMovieClip(clipPath) : nullptr;
    if (!chart)
        return;
    chart->SetSymbol(GetChartSymbol(type));
    if (const QZ2D::CMovieClip* holder = FindHexagonHolder(*chart))
        EffectVisualizerTextureRenderer::Offer(GetHexagonSize(*holder, sizeMode));
}

void EffectVisualizer::CreateHexagon(const QZ2D::CMovieClip& chart, bool playerStyle, SizeMode sizeMode) {
    QZ2D::CMovieClip* holder = FindHexagonHolder(chart);
    if (!holder)
        return;
    const int size = GetHexagonSize(*holder, sizeMode);
    m_renderer.emplace(size, playerStyle);
    if (QZ2D::CMovieClip* picture = holder->GetChild("radar_usr"))
        picture->SetBitmapInfo(m_renderer->GetTexture().GetBitmapInfo());
    // The texture is twice as large as its place.
    const QZ2D::PointF place = holder->GetPositionF();
    // Moving the holder back by half the size keeps the hexagon's centre in place. With size 100
    // the texture is 200 wide, and a holder at x 80.6 rounds to 81 and goes to 31.
    holder->SetPosition(static_cast<int>(place.x + 0.5f) - size / 2, static_cast<int>(place.y + 0.5f) - size / 2);
}

// The priority is worked out once from the layer's state word at this moment; a later change
// reaches the texts only through SetTextPriority.
void EffectVisualizer::CreateTexts(int corner) {
    const std::string axis = GetClipPath() + "/syousai_usr/" + kAxisClips[corner];
    const auto priority =
        static_cast<QZ2D::Priority>(std::abs(int{QZ2D::kFrontDrawOrder} - GetLayer()->GetStateWord()));
    const auto bind = [&](CULKazariFontMcOff& text, const char* child) {
        text.SetupOnClip(GetLayer(), axis + child, priority);
        text.SetOffset(0, kTextLift);
    };
    AxisTexts& texts = m_texts[corner].emplace();
    bind(texts.value, "/num_usr");
    bind(texts.rise, "/add_usr");
}

void EffectVisualizer::ShowRiseMarker(int corner, bool show) {
    const QZ2D::CMovieClip chart = GetMovieClip();
    const FixedFormatString path("up_usr/%s", kAxisClips[corner]);
    if (chart.IsBound() && chart.HasChild(path))
        chart.GetChild(path)->SetVisible(show);
}

// The first call compares the values with themselves, so nothing counts as risen. Going from 4250
// to 4507 afterwards shows "45.07" and "+2.57" with the marker on. The rise text holds a
// meaningful number only when the value has grown, and is hidden otherwise.
void EffectVisualizer::SetValues(const gamedata::RadarMap& values) {
    if (m_renderer)
        m_renderer->targetValues = values;
    for (int corner = 0; corner < gamedata::kRadarAxisCount; ++corner) {
        const std::uint32_t value = ui::GetRadarValue(values, ui::kRadarCorners[corner]);
        const std::uint32_t old =
            ui::GetRadarValue(m_previousValues ? *m_previousValues : values, ui::kRadarCorners[corner]);
        ShowRiseMarker(corner, old < value);
        if (auto& texts = m_texts[corner]) {
            texts->value.SetTextF("[f:11][sz:24][ol:4][olc:000]%u.%02u", value / 100, value % 100);
            texts->rise.SetTextF("[f:11][sz:24][c:fff000][ol:4][olc:000]+%u.%02u", (value - old) / 100,
                                 (value - old) % 100);
            texts->rise.SetVisible(old < value);
        }
    }
    // Kept for the next call's comparison, so giving the same values twice clears the rises of the
    // first call.
    m_previousValues = values;
}

void EffectVisualizer::Update() {
    if (m_renderer)
        m_renderer->Update();
    for (auto& texts : m_texts) {
        if (texts) {
            texts->value.Update();
            texts->rise.Update();
        }
    }
}

void EffectVisualizer::Draw() {
    for (auto& texts : m_texts) {
        if (texts) {
            texts->value.Draw();
            texts->rise.Draw();
        }
    }
}

void EffectVisualizer::SetTextPriority(QZ2D::Priority priority) {
    for (auto& texts : m_texts) {
        if (texts) {
            texts->value.SetPriority(priority);
            texts->rise.SetPriority(priority);
        }
    }
}

// Only the clip is switched here; the numbers' own visibility, which SetValues sets for the rises,
// is not touched.
void EffectVisualizer::SetVisible(bool visible) {
    if (QZ2D::CMovieClip chart = GetMovieClip(); chart.IsBound())
        chart.SetVisible(visible);
}
