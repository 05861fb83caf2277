#pragma once

#include <functional>
#include <memory>

#include "game/core/fwd.h"
#include "game/core/judge/referee.h"
#include "game/core/notes/game_object.h"

namespace Game {

/// The object player of the lane preview: an endless stream of chips at 130 BPM, one on each BT lane in turn, with a
/// bar line every fourth beat. Any of its clocks, its input and its sink may be empty.
class GameDummyObjectPlayer {
public:
    using JudgeCallback = std::function<void(const INote& note, const JudgeResult& result, float time)>;

    GameDummyObjectPlayer(std::shared_ptr<const IJudgeTimer> judgeClock, std::shared_ptr<const IDrawTimer> drawClock,
                          std::shared_ptr<const IGameInput> input, DrawEventSink drawEvents);

    /// Also posts the bar lines.
    void Update(const JudgeCallback& onJudged = {});
    void Draw();

private:
    void Generate(const DrawRange& range);
    void Judge(const JudgeCallback& onJudged);

    std::shared_ptr<const IJudgeTimer> m_judgeClock;
    std::shared_ptr<const IDrawTimer> m_drawClock;
    std::shared_ptr<const IGameInput> m_input;
    DrawEventSink m_drawEvents;
    NoteReferee m_referee;
    std::shared_ptr<INote> m_lastNote;
    NoteList m_waitingToDraw, m_drawn, m_waitingToJudge, m_judging;
};

}  // namespace Game
