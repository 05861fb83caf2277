#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "game/core/fwd.h"
#include "game/core/playback/object_set.h"
#include "game/core/playback/waiting_list.h"

namespace Game {

/// Plays the objects of a chart: judges its notes on the judge clock, fires its events and draws it on the draw
/// clock, and flashes the cabinet's lamps on its beats.
class GameObjectPlayer {
public:
    struct CallbackResult {
        bool stop = false;  ///< judge nothing more in this frame
    };
    using JudgedCallback = std::function<CallbackResult(const INote& note, const JudgeResult& result, float time)>;

    /// Only the knobs may be missing.
    GameObjectPlayer(std::shared_ptr<IJudgeTimer> judgeTimer, std::shared_ptr<IDrawTimer> drawTimer,
                     std::shared_ptr<const GameFlags> flags, std::shared_ptr<const IGameInput> buttons,
                     std::shared_ptr<const GameInputTumamiPair> knobs);

    /// A further set takes over from its start time: its notes replace those of the same id, and keep their results.
    void Load(GameObjectSet set);
    /// With `judge` clear the chart runs on, but nothing is judged.
    void Update(bool judge, const JudgedCallback& onJudged);
    void Draw();
    /// After the clocks were moved: picks the chart up where they now stand.
    void Resync();

    const NoteList& GetNotes() const { return m_notes; }
    const IReferee& GetReferee() const { return *m_referee; }
    float GetEndTime() const { return m_endTime; }
    /// Whether the game clock has reached the chart's end.
    bool IsFinished() const { return m_finished; }
    std::size_t GetJudgedCount() const { return m_judgedCount; }
    bool IsAllJudged() const { return m_judgedCount == m_notes.size(); }

private:
    void JudgeNotes(const JudgedCallback& onJudged);
    CallbackResult JudgeNote(INote& note, float time, const JudgedCallback& onJudged);
    bool IsBeingPlayed(const INote& note) const;
    bool HasReachedEnd() const;

    void MergeNotes(const NoteList& notes, float startTime);
    void ClearJudgementLists();
    void ClearDrawLists();
    void AwaitJudgement(INote& note);
    void AwaitDrawing(IDrawableObject& object);
    void ResyncDrawing(IDrawableObject& object, const DrawRange& range, float drawTime);
    void ResyncJudgement(INote& note, float time);
    void FinishQueues();

    std::shared_ptr<IJudgeTimer> m_judgeTimer;
    std::shared_ptr<IDrawTimer> m_drawTimer;
    std::shared_ptr<const GameFlags> m_flags;
    std::shared_ptr<const IGameInput> m_buttons;
    std::shared_ptr<const GameInputTumamiPair> m_knobs;
    std::shared_ptr<IReferee> m_referee;

    NoteList m_notes;
    DrawableList m_drawables;
    EventObjectList m_events;
    std::vector<BeatLineInfo> m_lampCues;
    float m_endTime = 0.0f;
    bool m_finished = false;

    // The working lists point into the three above.
    WaitingList<INote> m_pendingNotes;
    std::vector<INote*> m_activeNotes;
    std::size_t m_judgedCount = 0;
    WaitingList<IDrawableObject> m_pendingDrawables;
    std::vector<IDrawableObject*> m_visible;
    std::deque<IEventObject*> m_eventQueue;
    std::deque<float> m_cueQueue;
};

std::shared_ptr<GameObjectPlayer> MakeGameObjectPlayer(std::shared_ptr<IJudgeTimer> judgeTimer,
                                                       std::shared_ptr<IDrawTimer> drawTimer,
                                                       std::shared_ptr<const GameFlags> flags,
                                                       std::shared_ptr<const IGameInput> buttons,
                                                       std::shared_ptr<const GameInputTumamiPair> knobs);

}  // namespace Game
