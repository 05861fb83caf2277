#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "game/core/component.h"
#include "game/core/events/pools.h"
#include "game/core/fwd.h"
#include "gamedata/catalog/custom_items.h"
#include "qz2d/textures/vem_texture.h"
#include "qz2d/types.h"

// All that a world puts on its play field; docs/field.md has the order. Everything is made and run on the main
// thread, once the packages are loaded. The scene renderer must not be empty. The priorities are those of a play.
namespace Game {

class GameSceneRenderer;
class ScreenCover;
using ScenePtr = std::shared_ptr<GameSceneRenderer>;

/// A component that listens to the chart events.
class IChartListener : public IGameComponent, public IEventProcessor<FumenEvent> {};

/// A component that listens to the draw events as well.
class IFieldView : public IChartListener, public IEventProcessor<DrawEvent> {};

/// Turns draw events into quads. It listens to both pools, and is no component.
class IFieldRenderer : public IEventProcessor<FumenEvent>, public IEventProcessor<DrawEvent> {};

/// How the field is turned in this frame. The angle updater writes both.
struct FieldAngles {
    std::shared_ptr<ScreenRotation> screen;
    std::shared_ptr<RotationEffectDetail> effect;
};

/// The pictures of a play's cabinet frames, read from their files.
struct FramePictures {
    qz2d::VemTexturePtr special;                     ///< the track's style, when it has one
    std::map<StampKey, qz2d::VemTexturePtr> byItem;  ///< the player's own or the standard one, and the chart's
};

/// Which cabinet frames a play shows.
struct FrameChoice {
    std::optional<int> item{};                            ///< the player's own
    std::optional<int> specialStyle{};                    ///< the track's, which wins
    std::set<std::optional<std::uint32_t>> chartItems{};  ///< those that the chart changes to
    /// Read ahead on a loader; the frame view reads what is not here itself.
    std::shared_ptr<const FramePictures> pictures{};
};

/// Reads the pictures of the frames; any thread.
std::shared_ptr<const FramePictures> ReadFramePictures(const FrameChoice& frames);

/// The frame that a track insists on.
std::optional<int> GetSpecialFrameStyle(int musicId);

// Motion. These update before the views.

/// The scene and either record may be empty.
std::shared_ptr<IChartListener> MakeAngleUpdater(std::shared_ptr<const IDrawTimer> clock, ScenePtr scene,
                                                 FieldAngles angles);
std::shared_ptr<IChartListener> MakeCameraUpdater(std::shared_ptr<const IDrawTimer> clock, ScenePtr scene);

// What scrolls.

std::shared_ptr<IFieldRenderer> MakeNoteRenderer(ScenePtr scene, std::shared_ptr<const HiSpeedParams> hiSpeed,
                                                 std::shared_ptr<const LaneMorphingDetail> morphing);
std::shared_ptr<IFieldRenderer> MakeMeasureSignRenderer(const ScenePtr& scene,
                                                        std::shared_ptr<const HiSpeedParams> hiSpeed,
                                                        std::shared_ptr<const LaneMorphingDetail> morphing);
std::shared_ptr<IFieldRenderer> MakeTumamiRenderer(ScenePtr scene, bool cycleColors);

// What stands. The inputs may be empty.

std::shared_ptr<IFieldView> MakeGameLaneView(const ScenePtr& scene, std::shared_ptr<const IGameInput> input,
                                             std::shared_ptr<const LaneMorphingDetail> morphing,
                                             std::shared_ptr<const GameFlags> flags);
std::shared_ptr<IChartListener> MakeGameJudgeLineView(ScenePtr scene, FieldAngles angles, const FrameChoice& frames,
                                                      QZ2D::Priority priority = 52);
/// `cover`, if any, is told where the panel's picture hides the screen.
std::shared_ptr<IChartListener> MakeGameQorvanFrameView(
    ScenePtr scene, FieldAngles angles, std::shared_ptr<const IGameInput> buttons,
    std::shared_ptr<const GameInputTumamiPair> knobs, const FrameChoice& frames,
    std::shared_ptr<ScreenCover> cover = nullptr, QZ2D::Priority framePriority = 48, QZ2D::Priority partPriority = 47);

// What answers the player.

std::shared_ptr<IFieldView> MakeTumamiCursorView(ScenePtr scene, FieldAngles angles, QZ2D::Priority cursorPriority = 50,
                                                 QZ2D::Priority criticalPriority = 49);
/// From the play's load thread, once the field's packages are read: the bombs' layers made ahead, for the bomb view
/// made after to take.
void PrepareGameJudgeBombLayers();
std::shared_ptr<IFieldView> MakeGameJudgeBombView(ScenePtr scene, std::shared_ptr<const ScreenRotation> rotation,
                                                  std::shared_ptr<const LaneMorphingDetail> morphing,
                                                  QZ2D::Priority priority = 51);
std::shared_ptr<IFieldView> MakeGameJudgeTumamiBombView(ScenePtr scene, FieldAngles angles,
                                                        QZ2D::Priority priority = 51);
std::shared_ptr<IChartListener> MakeGameJudgeComboView(QZ2D::Priority textPriority = 44,
                                                       QZ2D::Priority chainPriority = 45);
/// Lays out every glyph that the combo view's timing texts can show, once; the play scene's first frame calls it,
/// so that the frame that first draws the field makes none of them. Main thread.
void PrepareTimingTextGlyphs();
std::shared_ptr<IChartListener> MakeGameTumamiNotifyView(QZ2D::Priority priority = 40);

/// The length of a chip along the lane, before its kind and the speed scale it. It grows with the distance.
float CalcChipLength(float z, float cameraTilt, bool longChips);

}  // namespace Game
