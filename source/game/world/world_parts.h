#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "game/core/context.h"
#include "game/core/events/draw_event.h"
#include "game/core/events/fumen_event.h"
#include "game/core/events/sound_event.h"
#include "game/core/input/game_input.h"
#include "game/core/time/draw_timer.h"
#include "game/core/time/game_timer.h"
#include "game/core/time/judge_timer.h"
#include "game/view/field/field_views.h"

namespace Game {

/// What every world is built on: the shared records, the clocks, the buttons, the pools and the list of components.
class WorldParts {
public:
    WorldParts();

    /// Keeps a piece, and wires it by what it is: a component, a handler of chart events, one of draw events.
    template <class Piece>
    std::shared_ptr<Piece> Add(std::shared_ptr<Piece> piece) {
        if constexpr (std::is_base_of_v<IGameComponent, Piece>)
            m_components.push_back(piece);
        else
            m_listeners.push_back(piece);
        if constexpr (std::is_base_of_v<IEventProcessor<FumenEvent>, Piece>)
            fumenEvents->AddHandler(piece);
        if constexpr (std::is_base_of_v<IEventProcessor<DrawEvent>, Piece>)
            drawEvents->AddHandler(piece);
        return piece;
    }

    template <class Piece, class... Arguments>
    std::shared_ptr<Piece> Make(Arguments&&... arguments) {
        return Add(std::make_shared<Piece>(std::forward<Arguments>(arguments)...));
    }

    void AddNoteRenderers(const ScenePtr& scene, bool cycleLaserColors);
    /// Makes the field views now (the lane, the cursors, the judgements' effects, the frame and the judgement line),
    /// and gives what adds them, in the same order, when it is called.
    std::function<void()> MakeFieldViews(const ScenePtr& scene, const std::shared_ptr<const GameInputTumamiPair>& knobs,
                                         const FrameChoice& frames, const std::shared_ptr<ScreenCover>& cover);
    FieldAngles GetAngles() const { return {context->GetScreenRotation(), context->GetRotationEffectDetail()}; }

    void UpdateComponents() const;
    /// Then the draw events.
    void DrawComponents() const;

    std::shared_ptr<DrawEventPool> drawEvents = std::make_shared<DrawEventPool>();
    std::shared_ptr<FumenEventPool> fumenEvents = std::make_shared<FumenEventPool>();
    std::shared_ptr<SoundEventPool> soundEvents = std::make_shared<SoundEventPool>();
    std::shared_ptr<GameContext> context = std::make_shared<GameContext>();
    std::shared_ptr<IGameTimer> gameClock = MakeGameTimer();
    std::shared_ptr<IJudgeTimer> judgeClock = MakeJudgeTimer(gameClock, context->GetOffsetParams());
    std::shared_ptr<IDrawTimer> drawClock =
        MakeDrawTimer(gameClock, context->GetHiSpeedParams(), context->GetOffsetParams());
    std::shared_ptr<GameInput> buttons = std::make_shared<GameInput>(judgeClock);

private:
    std::vector<std::shared_ptr<IGameComponent>> m_components;
    std::vector<std::shared_ptr<IEventProcessor<FumenEvent>>> m_listeners;
};

}  // namespace Game
