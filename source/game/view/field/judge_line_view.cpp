/*
 * Shows the judgement bar as one 2D layer and keeps it fixed to the field as that tilts and
 * wobbles. The constructor looks up the design suffixes of the player's frame and of the chart's
 * frames, so that Process only has to pick one when a frame event arrives. Update places the layer
 * anew from the shared angle records, which must be written earlier in the frame. The scene, its
 * engine and both records are used unchecked and must exist.
 */
#include <map>
#include <string>
#include <utility>

#include "game/core/context_records.h"
#include "game/core/events/chart_events.h"
#include "game/view/field/field_layers.h"
#include "game/view/field/field_views.h"
#include "game/view/field/layout.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "gamedata/catalog/custom_items.h"
#include "gamedata/registry.h"

namespace Game {
namespace {

using namespace Field;

constexpr float kSlidePerDegree = 12.5f;
constexpr float kWobbleFactor = 1.3f;

/// The bar at which notes are judged: a 2D layer that keeps up with the turning field, in the look of the frame.
class GameJudgeLineView final : public IChartListener {
public:
    GameJudgeLineView(ScenePtr scene, FieldAngles angles, const FrameChoice& frames, QZ2D::Priority priority)
        : m_scene(std::move(scene)),
          m_angles(std::move(angles)),
          m_layer(MakeLayer(kFramePackage, "hantei_line", priority, kPlainLayerMode)) {
        m_layer->SetDrawFlagsB(2);
        m_layer->SetEffectFilter(QZ2D::kSmoothFilter);
        m_layer->SetPivot(kFramePivot.x, kFramePivot.y);

        const auto& catalogue = gamedata::GameData<CustomQorvanInfoGameData>();
        // A special style of the track outranks the player's frame: the own suffix then stays at
        // the default, and the symbol keeps its initial look.
        if (const auto own = catalogue.GetInfo(frames.item); own && !frames.specialStyle) {
            m_ownSuffix = own->io_type_suffix;
            ShowDesign(m_ownSuffix);
        }
        for (const auto& item : frames.chartItems) {
            // Items that the catalogue does not know get no entry, and events that name them
            // change nothing.
            if (const auto design = catalogue.GetInfo(item))
                m_suffixes[item] = design->io_type_suffix;
        }
    }

    void Update() override {
        // The slide is in pixels, so a scaled tilt of 4 moves the bar by 50; a wobble of 2 turns
        // it by 2.6 degrees.
        HangFromField(*m_layer, *m_scene->GetEngine(), m_angles.screen->tiltAngle,
                      m_angles.screen->scaledTilt * kSlidePerDegree, m_angles.effect->wobble * kWobbleFactor);
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            const auto* change = event.As<Event::FrameDesign>();
            // The own frame wins over any id in the same event. With several events in one batch,
            // the last that names a known design stays.
            if (change && change->useOwnFrame)
                ShowDesign(m_ownSuffix);
            else if (change && m_suffixes.contains(change->frameId))
                ShowDesign(m_suffixes[change->frameId]);
        }
    }

private:
    void ShowDesign(const std::string& suffix) {
        if (suffix.empty())
            return;
        QZ2D::CMovieClip* line = m_layer->GetMovieClip("hantei_line_usr");
        // The texture follows only if the symbol was found, so that line and front do not show
        // different designs.
        if (line && line->SetSymbol("hantei_line_" + suffix))
            m_layer->SetClipTexture("io_front_usr", "io_front_" + suffix);
    }

    ScenePtr m_scene;
    FieldAngles m_angles;
    SharedLayer m_layer;
    std::string m_ownSuffix = kDefaultIoSuffix;
    std::map<std::optional<std::uint32_t>, std::string> m_suffixes;
};

}  // namespace

std::shared_ptr<IChartListener> MakeGameJudgeLineView(ScenePtr scene, FieldAngles angles, const FrameChoice& frames,
                                                      QZ2D::Priority priority) {
    return std::make_shared<GameJudgeLineView>(std::move(scene), std::move(angles), frames, priority);
}

}  // namespace Game
