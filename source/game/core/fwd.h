#pragma once

#include <cstdint>
#include <memory>

// The names of the core, for headers that only hold or pass its objects.
namespace Game {

/// Unique among the notes of a play. A measure line has its measure's number.
using ObjectId = std::int32_t;

class FumenEvent;
struct DrawEvent;
struct SoundEvent;
struct TutorialEvent;

template <class E>
class IGameEventHandlerPool;

/// The producer's end of each pool.
using FumenEventSink = std::shared_ptr<IGameEventHandlerPool<FumenEvent>>;
using DrawEventSink = std::shared_ptr<IGameEventHandlerPool<DrawEvent>>;
using SoundEventSink = std::shared_ptr<IGameEventHandlerPool<SoundEvent>>;
using TutorialEventSink = std::shared_ptr<IGameEventHandlerPool<TutorialEvent>>;

struct GameFlags;
struct GameOffsetParams;
struct HiSpeedParams;
struct LaneMorphingDetail;
struct PremiumTimeValues;
struct RotationEffectDetail;
struct ScreenRotation;

class DrawTimingCalculator;
class IDrawTimer;
class IGameTimer;
class IJudgeTimer;

struct GameInputTumamiPair;
class IGameInput;

class GrooveGauge;
class IFumenData;
class INote;
class IReferee;
class LaneConverter;
class NoteScorer;

}  // namespace Game
