/*
 * Shows the further background layers and the crew figures of one play. The constructor builds all
 * layers, then runs their start callbacks, then takes the crews from the pool or makes them.
 * Events set flags or act at once on a layer or figure found by its number, so an entry that could
 * not be built still holds its place. Update applies the lane's rotation, the cleared state and
 * the tweens. If no layer at all could be created, Update, Draw and Process do nothing, crews
 * included.
 */
#include "game/view/background/ex_background_view.h"

#include <cmath>
#include <utility>

#include "game/core/context_records.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/play_events.h"
#include "game/core/time/draw_timer.h"
#include "game/view/background/layer_callbacks.h"
#include "game/view/background/layer_motions.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/switches/event_params.h"
#include "live2d/crew/async_crew_component.h"
#include "qz2d/effects/post_effect.h"
#include "qz2d/layers/layer.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/types.h"

namespace Game {
namespace {

using Graphics::kRadiansPerDegree;
using QZ2D::CLayer;

constexpr QZ2D::PointF kCentre{540, 660};
constexpr Graphics::Vector3 kAnchorPoint{0, 0.1f, 1};
constexpr std::uint32_t kCrewScene = 43;
constexpr int kNoSlot = -1;

// The layer is held by pointer, so its address stays the same when the list of entries grows. The
// trigger here is used up when it runs, while the copy in `desc` stays for the next restart.
struct LayerEntry {
    BackgroundLayerDesc desc;
    std::unique_ptr<CLayer> layer = std::make_unique<CLayer>();
    BackgroundLayerCallback onCreate;
    BackgroundLayerCallback onTrigger;
};

/// A crew without a model has nothing to show.
bool IsCrewShown(int crewId) {
    if (GetCrewModelInfo(crewId).empty())
        return false;
    // An entry in the ignore list outweighs one in the disable list.
    return !EventParamContains(EventSwitchId::CHARACTER_DISABLE, crewId) ||
           EventParamContains(EventSwitchId::CHARACTER_IGNORE_DISABLE, crewId);
}

class GameExBgView final : public IChartListener {
public:
    GameExBgView(ScenePtr scene, CrewComponents pool, std::shared_ptr<const IDrawTimer> clock, FieldAngles angles,
                 BackgroundSet set, const BackgroundPrioritySlots& slots)
        : m_set(std::move(set)),
          m_scene(std::move(scene)),
          m_clock(std::move(clock)),
          m_angles(std::move(angles)),
          m_anchor(m_scene->GetWorld().GetLaneSpace(), kAnchorPoint) {
        for (const BackgroundLayerDesc& desc : m_set.layers)
            AddLayer(desc, slots);
        // A separate loop, so that all layers are in place before the first callback runs.
        for (LayerEntry& entry : m_layers)
            if (entry.onCreate)
                entry.onCreate(entry.layer.get());
        // A crew that is not shown leaves a null entry, which keeps the later ones at the index
        // that chart events use.
        for (const BackgroundCrewDesc& desc : m_set.crews)
            m_crews.push_back(IsCrewShown(desc.crewId) ? MakeCrew(desc, pool, slots) : nullptr);
    }

    ~GameExBgView() override {
        for (LayerEntry& entry : m_layers)
            entry.layer->Destroy();
    }

    void Update() override {
        if (!m_created)
            return;
        FollowLane();
        // Checked at each update and not only on a change, so a clip that the timeline brings in
        // late also gets the right state.
        ShowClearState();
        for (const auto& crew : m_crews)
            if (crew)
                crew->Update();
        if (m_clock)
            m_tweens.Step(m_clock->GetTime());
        else
            m_tweens.Clear();
    }

    void Draw() override {
        if (!m_created)
            return;
        for (const auto& crew : m_crews)
            if (crew)
                crew->Draw();
    }

    void Process(const std::vector<FumenEvent>& events) override {
        if (!m_created)
            return;
        for (const FumenEvent& event : events)
            ProcessEvent(event);
    }

private:
    void AddLayer(const BackgroundLayerDesc& desc, const BackgroundPrioritySlots& slots) {
        LayerEntry& entry = m_layers.emplace_back(LayerEntry{.desc = desc});
        entry.onTrigger = desc.onTrigger;
        entry.onCreate = desc.onCreate ? desc.onCreate : BgPlayFromStart;
        const QZ2D::CFileData* package =
            desc.package == kNoBackgroundPackage ? nullptr : GraphicUtility::LoadIfs(desc.package);
        // The entry stays in the list without a created layer, so the numbers of the layers after
        // it do not shift.
        if (!package)
            return;
        // Slot -1 takes the layer's own priority, or 0 if it has none. Any other slot has to be a
        // valid index into the slots.
        const std::uint32_t priority = desc.prioritySlot == kNoSlot
                                           ? desc.priority.value_or(0)
                                           : slots.at(static_cast<std::size_t>(desc.prioritySlot));
        CLayer& layer = *entry.layer;
        layer.Create(package, desc.symbol, priority);
        if (!layer.IsCreated())
            return;
        m_created = true;
        layer.SetDrawFlagsB(2);
        layer.SetVisible(desc.visible);
        Place(layer, desc);
        // Enlarged pictures are smoothed even if the description does not ask for it.
        if (desc.scale > 1 || desc.filter)
            layer.SetEffectFilter(QZ2D::kSmoothFilter);
        layer.SetScale(desc.scale);
        // Only the tweens move these.
        for (const BackgroundFrameTween& tween : desc.frameTweens)
            if (QZ2D::CMovieClip* clip = layer.GetMovieClip(tween.clip))
                clip->Pause(false);
    }

    void Place(CLayer& layer, const BackgroundLayerDesc& desc) const {
        switch (desc.placement) {
            case BackgroundPlacement::Centred:
                // The same pivot rule as for the main layer, with this layer's scale but the main
                // layer's vertical offset, so that both turn about the same point.
                layer.SetPivotF(kCentre.x / desc.scale,
                                kCentre.y / desc.scale + static_cast<float>(m_set.main.verticalOffset));
                layer.SetPositionF(kCentre.x, kCentre.y);
                break;
            case BackgroundPlacement::Anchored:
                // This position is only the starting one for a tilting layer; FollowLane then
                // moves it with the projected anchor.
                layer.AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
                layer.SetPositionF(kCentre.x, kCentre.y);
                break;
            case BackgroundPlacement::Own: break;
        }
    }

    std::shared_ptr<CLive2DAsyncCrewComponent> MakeCrew(const BackgroundCrewDesc& desc, CrewComponents& pool,
                                                        const BackgroundPrioritySlots& slots) const {
        std::shared_ptr<CLive2DAsyncCrewComponent> crew;
        // Takes a component that loading has already started, and takes it out of the pool so that
        // no two figures share one. With two components for a crew, the first two figures of that
        // crew get one each and a third gets a new one.
        if (const auto found = pool.find(desc.crewId); found != pool.end() && !found->second.empty()) {
            crew = std::move(found->second.back());
            found->second.pop_back();
            if (found->second.empty())
                pool.erase(found);
        } else {
            crew = CreateLive2DAsyncCrewComponent();
            // Only a component made here is told its crew; a pooled one is already filed under its
            // crew id.
            crew->SetCrew(static_cast<std::uint32_t>(desc.crewId), kCrewScene);
        }
        crew->Create(static_cast<int>(slots.at(static_cast<std::size_t>(desc.prioritySlot))), static_cast<int>(desc.x),
                     static_cast<int>(desc.y));
        crew->SetVisible(desc.visible);
        return crew;
    }

    void FollowLane() {
        const std::optional<QZ2D::PointF> anchor = m_scene->ProjectToScreen(m_anchor);
        const ScreenRotation& screen = *m_angles.screen;
        const RotationEffectDetail& effect = *m_angles.effect;
        // Half the lane's tilt plus the full curve and spin: tilt 10, curve 3 and spin 0 give 8
        // degrees.
        const float degrees = screen.tiltAngle * 0.5f + screen.curveAngle + effect.spin;
        for (LayerEntry& entry : m_layers) {
            if (!entry.desc.tilt || !entry.layer->IsCreated())
                continue;
            // If the anchor cannot be projected, the layer keeps its last position but still
            // turns.
            if (entry.desc.placement == BackgroundPlacement::Anchored && anchor)
                entry.layer->SetPositionF(anchor->x, anchor->y);
            entry.layer->SetRotation(degrees * platform::kRadiansPerDegree);
            // From the first update on, a tilting layer takes its size from the main layer's
            // scale, in place of the one set at creation.
            entry.layer->SetScale(effect.scaleA * m_set.main.scale);
        }
    }

    void ShowClearState() const {
        for (const LayerEntry& entry : m_layers) {
            if (!entry.layer->IsCreated())
                continue;
            for (const std::string& path : entry.desc.clearClips) {
                QZ2D::CMovieClip* clip = entry.layer->GetMovieClip(path.empty() ? "/" : path);
                // The clip's own timeline tells which section it is in, so no state is kept for
                // each clip, and the label is set only when the two differ.
                if (clip && IsInClearSection(*clip) != m_cleared)
                    clip->SetFrameLabel(m_cleared ? "clear" : "normal", true, true);
            }
        }
    }

    /// Layers count from 1 here; 0 is the main layer.
    LayerEntry* FindLayer(std::int64_t number) {
        // The range is checked before the cast and the subtraction. With three layers, 1 to 3 give
        // entries 0 to 2, and 0, negative or larger numbers give null.
        return number >= 1 && static_cast<std::size_t>(number) <= m_layers.size()
                   ? &m_layers[static_cast<std::size_t>(number - 1)]
                   : nullptr;
    }

    void ProcessEvent(const FumenEvent& event) {
        if (const auto* gauge = event.As<Event::GaugeState>()) {
            m_cleared = gauge->cleared && !gauge->warning;
        } else if (const auto* effect = event.As<Event::LayerEffect>()) {
            // Once the result stamp has hidden such layers, chart actions no longer reach them, as
            // an action could show them again. Restart lifts this.
            if (LayerEntry* entry = FindLayer(effect->targetLayer); entry && !(m_hidden && entry->desc.hideAtEnd))
                ApplyLayerAction(*entry->layer, effect->action);
        } else if (const auto* label = event.As<Event::LayerLabel>()) {
            if (const LayerEntry* entry = FindLayer(label->layer))
                JumpLabelGroup(*entry->layer, entry->desc.labelGroups, label->entry, label->labelIndex);
        } else if (const auto* curve = event.As<Event::LayerCurve>()) {
            if (const LayerEntry* entry = FindLayer(curve->layer))
                m_tweens.Start(*entry->layer, entry->desc.frameTweens, *curve);
        } else if (const auto* motion = event.As<Event::CrewMotion>()) {
            // An unknown motion has no action.
            if (motion->crewIndex < m_crews.size() && m_crews[motion->crewIndex] && motion->action)
                ApplyCrewAction(*m_crews[motion->crewIndex], *motion->action);
        } else if (const auto* position = event.As<Event::PlayPosition>()) {
            // Later positions call this again, but by then the triggers are empty.
            if (!Graphics::IsNearZero(position->progress))
                FireTriggers();
        } else if (const auto* stamp = event.As<Event::ResultStamp>()) {
            if (stamp->shown)
                HideAtEnd();
        } else if (event.As<Event::ChartReset>()) {
            Restart();
        }
    }

    void FireTriggers() {
        // Each trigger is emptied before it is called, so it runs once until Restart arms it
        // again.
        for (LayerEntry& entry : m_layers)
            if (entry.onTrigger)
                std::exchange(entry.onTrigger, nullptr)(entry.layer.get());
    }

    void HideAtEnd() {
        m_hidden = true;
        for (LayerEntry& entry : m_layers)
            if (entry.desc.hideAtEnd)
                entry.layer->SetVisible(false);
    }

    void Restart() {
        for (LayerEntry& entry : m_layers) {
            // The rewind comes before the start callback, so the callback has the last word on
            // where the layer begins.
            entry.layer->SetFrame(0, true, true);
            if (entry.onCreate)
                entry.onCreate(entry.layer.get());
            entry.onTrigger = entry.desc.onTrigger;
        }
        for (const auto& crew : m_crews)
            if (crew)
                crew->SetVisible(false);
        // A tween left over from before the reset would go on moving its clip.
        m_tweens.Clear();
        m_hidden = false;
    }

    BackgroundSet m_set;
    ScenePtr m_scene;
    std::shared_ptr<const IDrawTimer> m_clock;
    FieldAngles m_angles;
    Graphics::Pseudo3d::Pseudo3dSpace m_anchor;
    std::vector<LayerEntry> m_layers;
    // Indexed by the chart's figure number; null where the crew is not shown.
    std::vector<std::shared_ptr<CLive2DAsyncCrewComponent>> m_crews;
    FrameTweens m_tweens;
    // True once at least one layer has been created.
    bool m_created = false;
    bool m_cleared = false;
    bool m_hidden = false;
};

}  // namespace

// The view gets its own map of crews and takes what it needs from it; its hold on the rest ends
// with construction.
std::shared_ptr<IChartListener> MakeGameExBgView(ScenePtr scene, CrewComponents crews,
                                                 std::shared_ptr<const IDrawTimer> clock, FieldAngles angles,
                                                 BackgroundSet set, const BackgroundPrioritySlots& slots) {
    return std::make_shared<GameExBgView>(std::move(scene), std::move(crews), std::move(clock), std::move(angles),
                                          std::move(set), slots);
}

}  // namespace Game
