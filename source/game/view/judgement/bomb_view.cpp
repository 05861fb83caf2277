/*
 * Plays one effect layer per lane, used both for the burst of a judged chip and for the flame of a
 * held long note. Update places the layers at the projected judge line, while Process picks the
 * animation label from the draw events. A chart event sets m_showSCritical, which decides the
 * label set for later bursts and flames.
 */
#include <array>
#include <string_view>
#include <utility>

#include "game/core/context_records.h"
#include "game/core/events/draw_event.h"
#include "game/core/events/play_events.h"
#include "game/view/field/field_layers.h"
#include "game/view/field/field_views.h"
#include "game/view/field/layout.h"
#include "game/view/pseudo3d/scene_renderer.h"

namespace Game {
namespace {

using namespace Field;

constexpr std::string_view kBombSymbol = "ef_btn_all";

struct HoldLabels {
    const char* in;
    const char* loop;
    const char* out;
};
constexpr HoldLabels kHold{"btn_in", "btn_loop", "btn_out"};
constexpr HoldLabels kSCriticalHold{"btnS_in", "btnS_loop", "btnS_out"};

// CriticalHold is kept out of the special burst and falls through to "btn_critical" if IsCritical
// accepts it. Whatever is neither critical nor near gets the error burst.
const char* BombLabel(JudgeType type, bool showSCritical) {
    if (showSCritical && IsSCritical(type) && type != JudgeType::CriticalHold)
        return "btn_scritical";
    return IsCritical(type) ? "btn_critical" : IsNear(type) ? "btn_near" : "btn_error";
}

/// The burst on a lane when its chip is judged, and the flame while its long note is held.
class GameJudgeBombView final : public IFieldView {
public:
    GameJudgeBombView(ScenePtr scene, std::shared_ptr<const ScreenRotation> rotation,
                      std::shared_ptr<const LaneMorphingDetail> morphing, QZ2D::Priority priority)
        : m_scene(std::move(scene)), m_rotation(std::move(rotation)), m_morphing(std::move(morphing)) {
        for (SharedLayer& bomb : m_bombs)
            bomb = MakeIdleLayer(kEffectPackage, kBombSymbol, priority);
    }

    void Update() override {
        // The centre is worked out anew each time because the lane split and the screen rotation
        // are read through shared pointers and can change between calls. A lane whose point can't
        // be projected is hidden.
        for (std::int32_t lane = kLaneBtA; lane <= kLaneFxR; ++lane) {
            if (const auto point = m_scene->ProjectJudgePoint(NoteCenter(lane, m_morphing->split)))
                PlaceCentered(Bomb(lane), *point, GetFieldRadians(*m_rotation));
            else
                Bomb(lane).SetVisible(false);
        }
    }

    void Process(const std::vector<DrawEvent>& events) override {
        // Starts all false on every call, so a hold lasts only while each batch brings its
        // LongNoteHeld again; one batch without it counts as a release.
        std::array<bool, kLaneCount> held{};
        for (const DrawEvent& event : events) {
            if (const auto* chip = event.As<Event::ChipJudged>(); chip && IsLane(chip->lane))
                Start(Bomb(chip->lane), BombLabel(chip->result.type, m_showSCritical));
            else if (const auto* note = event.As<Event::LongNoteHeld>(); note && IsLane(note->lane))
                held[note->lane - kLaneBtA] = true;
        }
        // Runs after all events are read, so a lane with both a chip and a hold in one batch gets
        // its burst first and the hold check last.
        for (int i = 0; i < kLaneCount; ++i)
            UpdateHold(*m_bombs[i], held[i]);
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            if (const auto* exScore = event.As<Event::ExScoreDisplay>())
                m_showSCritical = exScore->enabled;
        }
    }

private:
    // Subtracts the first lane to get the index, so callers must pass a valid lane; Process checks
    // IsLane first.
    QZ2D::CLayer& Bomb(std::int32_t lane) const { return *m_bombs[lane - kLaneBtA]; }

    static void Start(QZ2D::CLayer& bomb, const char* label) {
        bomb.Play(true);
        EnterLabel(bomb, label);
    }

    void UpdateHold(QZ2D::CLayer& bomb, bool held) const {
        if (held) {
            const HoldLabels& labels = m_showSCritical ? kSCriticalHold : kHold;
            // A flame already between its labels is left running; without this test it would jump
            // back to its start on every call. If the S-critical setting changes during a hold,
            // the test fails for the new labels and the other flame starts.
            if (!bomb.IsBetweenLabels(labels.in, labels.out))
                Start(bomb, labels.in);
            return;
        }
        // Both label sets are tried because the setting may have changed since the flame began.
        // The range starts at the loop label, so a release during the opening doesn't cut it
        // short; a later call ends it once the loop is reached.
        for (const HoldLabels& labels : {kHold, kSCriticalHold}) {
            if (bomb.IsBetweenLabels(labels.loop, labels.out))
                EnterLabel(bomb, labels.out);
        }
    }

    ScenePtr m_scene;
    std::shared_ptr<const ScreenRotation> m_rotation;
    std::shared_ptr<const LaneMorphingDetail> m_morphing;
    std::array<SharedLayer, kLaneCount> m_bombs;
    bool m_showSCritical = false;
};

}  // namespace

void PrepareGameJudgeBombLayers() {
    // Package, symbol and count match what the view's constructor takes, one layer per lane, and
    // must change together with it.
    PrepareLayers(kEffectPackage, kBombSymbol, kLaneCount);
}

std::shared_ptr<IFieldView> MakeGameJudgeBombView(ScenePtr scene, std::shared_ptr<const ScreenRotation> rotation,
                                                  std::shared_ptr<const LaneMorphingDetail> morphing,
                                                  QZ2D::Priority priority) {
    return std::make_shared<GameJudgeBombView>(std::move(scene), std::move(rotation), std::move(morphing), priority);
}

}  // namespace Game
