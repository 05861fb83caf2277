/*
 * Runs a loaded chart frame by frame. Load and Resync fill the waiting lists and queues; Update
 * then moves notes from waiting to active, judges them and fires due events, while Draw does the
 * same for what comes into view. The shared lists own the objects and the working lists hold bare
 * pointers into them, so these must be emptied before an owner lets go. FinishQueues ends both
 * Load and Resync, once everything has been added.
 */
#include "game/core/playback/object_player.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "game/core/context_records.h"
#include "game/core/input/game_input.h"
#include "game/core/input/knob_cursor_interface.h"
#include "game/core/judge/referee.h"
#include "game/core/time/draw_timer.h"
#include "game/core/time/game_timer.h"
#include "game/core/time/judge_timer.h"
#include "io/led/patterns.h"

namespace Game {
namespace {

float GetFarEnd(const IDrawableObject& object) {
    return object.GetPlainPosition() + object.GetModifiedPosition();
}

}  // namespace

std::shared_ptr<GameObjectPlayer> MakeGameObjectPlayer(std::shared_ptr<IJudgeTimer> judgeTimer,
                                                       std::shared_ptr<IDrawTimer> drawTimer,
                                                       std::shared_ptr<const GameFlags> flags,
                                                       std::shared_ptr<const IGameInput> buttons,
                                                       std::shared_ptr<const GameInputTumamiPair> knobs) {
    return std::make_shared<GameObjectPlayer>(std::move(judgeTimer), std::move(drawTimer), std::move(flags),
                                              std::move(buttons), std::move(knobs));
}

GameObjectPlayer::GameObjectPlayer(std::shared_ptr<IJudgeTimer> judgeTimer, std::shared_ptr<IDrawTimer> drawTimer,
                                   std::shared_ptr<const GameFlags> flags, std::shared_ptr<const IGameInput> buttons,
                                   std::shared_ptr<const GameInputTumamiPair> knobs)
    : m_judgeTimer(std::move(judgeTimer)),
      m_drawTimer(std::move(drawTimer)),
      m_flags(std::move(flags)),
      m_buttons(std::move(buttons)),
      m_knobs(std::move(knobs)),
      m_referee(std::make_shared<NoteReferee>()) {}

void GameObjectPlayer::Update(bool judge, const JudgedCallback& onJudged) {
    // The referee takes in the input first, since JudgeNotes asks it for results in the same
    // frame.
    m_referee->Judge(m_judgeTimer.get(), m_buttons.get(), m_knobs.get(), judge);
    if (judge)
        JudgeNotes(onJudged);

    const float drawTime = m_drawTimer->GetTime();
    // All events that came due since the last frame fire in order, so a long frame skips none.
    for (; !m_eventQueue.empty() && m_eventQueue.front()->GetTime() <= drawTime; m_eventQueue.pop_front())
        m_eventQueue.front()->Invoke();

    const float judgeTime = m_judgeTimer->GetTime();
    bool onBeat = false;
    // Several beats passed in one frame make a single flash.
    for (; !m_cueQueue.empty() && m_cueQueue.front() <= judgeTime; m_cueQueue.pop_front())
        onBeat = true;
    IOUtility::UpdateLedPattern(IOUtility::LedPattern::Beat, onBeat);

    // Once set, this stays set until Resync assigns it anew.
    m_finished |= HasReachedEnd();
}

void GameObjectPlayer::JudgeNotes(const JudgedCallback& onJudged) {
    const float time = m_judgeTimer->GetTime();
    m_pendingNotes.Release([&](float opens) { return opens <= time; },
                           [&](INote* note) {
                               note->ResetHold();
                               m_activeNotes.push_back(note);
                               return true;
                           });

    for (auto next = m_activeNotes.begin(); next != m_activeNotes.end();) {
        INote& note = **next;
        // A note stays active until its range is over and the referee is done with it; at exactly
        // the end time it can still be judged. Erasing keeps the order of the others, which is the
        // order of judging.
        if (time > note.GetJudgeTimeRange().end && m_referee->IsNoteJudged(note)) {
            note.EndJudge();
            ++m_judgedCount;
            next = m_activeNotes.erase(next);
        } else if (JudgeNote(note, time, onJudged).stop) {
            return;
        } else {
            ++next;
        }
    }
}

GameObjectPlayer::CallbackResult GameObjectPlayer::JudgeNote(INote& note, float time, const JudgedCallback& onJudged) {
    // One frame may bring several results for a note, so the referee is asked until it has none
    // left. The note takes each result before the callback hears of it. A stop leaves at once:
    // Finish is not called, and the note stays active for the next frame.
    for (;;) {
        const JudgeResult result =
            m_flags->autoPlay ? m_referee->AutoJudgeNote(note, time) : m_referee->JudgeNote(note);
        if (!IsJudged(result.type))
            break;
        note.OnJudged(result);
        if (onJudged && onJudged(note, result, time).stop)
            return {.stop = true};
    }
    note.Finish(time, IsBeingPlayed(note));
    return {};
}

bool GameObjectPlayer::IsBeingPlayed(const INote& note) const {
    if (m_flags->autoPlay)
        return true;
    const JudgeLane lane = note.GetLane();
    if (lane.device != JudgeLane::Device::Knob)
        return m_buttons->IsButtonActive(lane.number);
    const auto* cursor = m_knobs ? m_knobs->Find(lane.number) : nullptr;
    return cursor && !cursor->GetOnLaserTimes().empty();
}

bool GameObjectPlayer::HasReachedEnd() const {
    const auto gameTimer = m_judgeTimer->GetGameTimer();
    // Without a game timer the chart never counts as finished.
    return gameTimer && gameTimer->GetTime() >= m_endTime;
}

void GameObjectPlayer::Draw() {
    const DrawRange range = m_drawTimer->GetDrawRange()->GetRange();
    const float time = m_drawTimer->GetTime();

    m_pendingDrawables.Release([&](float start) { return start < range.farEdge; },
                               [&](IDrawableObject* object) {
                                   // Refused objects are not lost: the waiting list offers them
                                   // again in the next frame, so they can still appear if the draw
                                   // range moves back over them.
                                   if (GetFarEnd(*object) < range.nearEdge)
                                       return false;
                                   object->Activate();
                                   m_visible.push_back(object);
                                   return true;
                               });

    // Removal goes by time, not position, and comes before drawing, so an object that is already
    // over is not drawn even if it was released just above.
    std::erase_if(m_visible, [&](IDrawableObject* object) {
        const bool over = object->GetEndTime() < time;
        if (over)
            object->Deactivate();
        return over;
    });
    for (IDrawableObject* object : m_visible)
        object->Draw(range);
}

void GameObjectPlayer::Load(GameObjectSet set) {
    m_drawTimer->SetDrawTimingCalculator(set.scroll);
    // The draw lists and the event queue are emptied before the erasures below, which may destroy
    // the objects they point to. Events up to the start time are kept because Resync invokes them
    // again.
    ClearDrawLists();
    m_eventQueue.clear();
    std::erase_if(m_events, [&](const auto& event) { return event->GetTime() > set.startTime; });
    std::erase_if(m_drawables, [&](const auto& drawable) { return drawable->GetEndTime() > set.startTime; });

    MergeNotes(set.notes, set.startTime);
    for (auto& drawable : set.drawables)
        AwaitDrawing(*m_drawables.emplace_back(std::move(drawable)));
    for (auto& event : set.events)
        m_eventQueue.push_back(m_events.emplace_back(std::move(event)).get());
    m_lampCues = std::move(set.lampCues);
    m_endTime = set.endTime;
    FinishQueues();
}

void GameObjectPlayer::MergeNotes(const NoteList& notes, float startTime) {
    // The ids are noted before the active list is cleared, because the old notes may be destroyed
    // when new ones take their slots.
    std::unordered_set<ObjectId> wereActive;
    for (const INote* note : m_activeNotes)
        wereActive.insert(note->GetId());
    ClearJudgementLists();

    std::unordered_map<ObjectId, std::size_t> indexOfId;
    const std::size_t heldCount = m_notes.size();
    for (std::size_t index = 0; index < heldCount; ++index)
        indexOfId.emplace(m_notes[index]->GetId(), index);
    for (const auto& note : notes) {
        // A known id keeps its slot and a new one goes to the end. With ids 10 and 11 held, a set
        // of 11 and 12 replaces slot 1 and adds slot 2.
        const auto [entry, isNew] = indexOfId.emplace(note->GetId(), m_notes.size());
        if (isNew)
            m_notes.push_back(note);
        else
            m_notes[entry->second] = note;
    }

    for (std::size_t index = 0; index < m_notes.size(); ++index) {
        INote& note = *m_notes[index];
        // A note that was being judged goes on at once, without a ResetHold. Others wait if they
        // are new or end after the start time; a held note that ended by then is neither judged
        // nor drawn again.
        if (wereActive.contains(note.GetId()))
            m_activeNotes.push_back(&note);
        else if (index >= heldCount || note.GetJudgeTimeRange().end > startTime)
            AwaitJudgement(note);
        else
            continue;
        AwaitDrawing(note);
    }
}

void GameObjectPlayer::Resync() {
    const DrawRange range = m_drawTimer->GetDrawRange()->GetRange();
    const float drawTime = m_drawTimer->GetTime();
    const float judgeTime = m_judgeTimer->GetTime();

    ClearDrawLists();
    ClearJudgementLists();
    for (const auto& note : m_notes) {
        ResyncDrawing(*note, range, drawTime);
        ResyncJudgement(*note, judgeTime);
    }
    for (const auto& drawable : m_drawables)
        ResyncDrawing(*drawable, range, drawTime);

    m_eventQueue.clear();
    // Every event up to the draw time is invoked again to rebuild the state it left, so an event
    // must bear being invoked more than once.
    for (const auto& event : m_events) {
        if (event->GetTime() <= drawTime)
            event->Invoke();
        else
            m_eventQueue.push_back(event.get());
    }
    FinishQueues();
    m_referee->Update(judgeTime);
    m_finished = HasReachedEnd();
}

void GameObjectPlayer::ResyncDrawing(IDrawableObject& object, const DrawRange& range, float drawTime) {
    // For a range from 1000 to 2000, an object at 2100 waits. One at 800 with length 100 ends at
    // 900 and is deactivated if its time is over too; with length 400 it reaches 1200 and is
    // shown.
    const bool isPoint = object.GetModifiedPosition() <= std::numeric_limits<float>::epsilon();
    const float farEnd = isPoint ? object.GetPlainPosition() : GetFarEnd(object);
    if (object.GetPlainPosition() > range.farEdge) {
        AwaitDrawing(object);
    } else if (farEnd <= range.nearEdge && object.GetEndTime() <= drawTime) {
        object.Deactivate();
    } else {
        object.Activate();
        m_visible.push_back(&object);
    }
}

void GameObjectPlayer::ResyncJudgement(INote& note, float time) {
    const std::vector<JudgePoint>& points = note.GetJudgePoints();
    // A note without judge points never enters a judgement list, so it is counted here; otherwise
    // IsAllJudged could not become true. A note whose first window opens, or last one closes,
    // exactly now is active.
    if (points.empty()) {
        ++m_judgedCount;
    } else if (points.front().GetEarliestTime() > time) {
        AwaitJudgement(note);
    } else if (points.back().GetLatestTime() < time) {
        note.EndJudge();
        ++m_judgedCount;
    } else {
        note.ResetHold();
        m_activeNotes.push_back(&note);
    }
}

void GameObjectPlayer::ClearJudgementLists() {
    m_pendingNotes.Clear();
    m_activeNotes.clear();
    m_judgedCount = 0;
}

void GameObjectPlayer::ClearDrawLists() {
    m_pendingDrawables.Clear();
    m_visible.clear();
}

void GameObjectPlayer::AwaitJudgement(INote& note) {
    if (!note.GetJudgePoints().empty())
        m_pendingNotes.Add(&note, note.GetJudgePoints().front().GetEarliestTime());
}

void GameObjectPlayer::AwaitDrawing(IDrawableObject& object) {
    m_pendingDrawables.Add(&object, object.GetPlainPosition());
}

void GameObjectPlayer::FinishQueues() {
    m_pendingNotes.Sort();
    m_pendingDrawables.Sort();
    // The lists of the play hold at most every object at once; with their room made now, a frame allocates nothing.
    m_activeNotes.reserve(m_notes.size());
    m_visible.reserve(m_notes.size() + m_drawables.size());
    for (const auto& note : m_notes)
        m_referee->Reserve(*note);

    const float judgeTime = m_judgeTimer->GetTime();
    m_cueQueue.clear();
    for (const BeatLineInfo& cue : m_lampCues) {
        // Beats at or before the present time are dropped, so a jump does not flash for those it
        // passed.
        if (cue.time > judgeTime)
            m_cueQueue.push_back(cue.time);
    }

    // What the chart sets at its very start holds during the count-in already.
    std::erase_if(m_eventQueue, [](IEventObject* event) {
        // Invoked now and taken off the queue, so that Update does not fire it a second time.
        const bool atStart = IsSameTime(event->GetTime(), 0.0f);
        if (atStart)
            event->Invoke();
        return atStart;
    });
}

}  // namespace Game
