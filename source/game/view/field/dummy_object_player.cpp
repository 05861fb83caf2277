/*
 * Feeds a preview lane with made-up chips instead of a chart and runs them through judging and
 * drawing. Update lets the referee take in the clock and input, then generates chips up to the far
 * edge of the draw range, then judges them. Each new chip enters two waiting lists that share the
 * note, so judging and drawing retire it independently. Draw works on the drawing lists alone and
 * expects Update to have filled them. Without a draw clock no chips are made and nothing is drawn.
 */
#include "game/view/field/dummy_object_player.h"

#include <cmath>
#include <utility>

#include "chart/model/fumen_records.h"
#include "game/core/events/draw_event.h"
#include "game/core/events/pools.h"
#include "game/core/input/game_input.h"
#include "game/core/notes/button_note.h"
#include "game/core/time/draw_timer.h"
#include "game/core/time/judge_timer.h"
#include "platform/math/numbers.h"

namespace Game {
namespace {

constexpr float kBeatLength = 480;  ///< in scroll positions
constexpr float kSecondsPerPosition = 0.00096153846f;
constexpr float kBeatSeconds = 0.46153846f;
constexpr int kBeatsPerBar = 4;

/// Moves the notes that `isDue` accepts, in their order.
template <class IsDue>
void MoveDue(NoteList& from, NoteList& to, IsDue isDue) {
    // The test runs once per note, so it may have side effects, as Draw's has. The pointer is
    // copied to the other list before this one lets go of it; the two lists must differ.
    std::erase_if(from, [&](const std::shared_ptr<INote>& note) {
        if (!isDue(*note))
            return false;
        to.push_back(note);
        return true;
    });
}

}  // namespace

GameDummyObjectPlayer::GameDummyObjectPlayer(std::shared_ptr<const IJudgeTimer> judgeClock,
                                             std::shared_ptr<const IDrawTimer> drawClock,
                                             std::shared_ptr<const IGameInput> input, DrawEventSink drawEvents)
    : m_judgeClock(std::move(judgeClock)),
      m_drawClock(std::move(drawClock)),
      m_input(std::move(input)),
      m_drawEvents(std::move(drawEvents)) {}

void GameDummyObjectPlayer::Update(const JudgeCallback& onJudged) {
    m_referee.Judge(m_judgeClock.get(), m_input.get(), nullptr, true);
    if (m_drawClock)
        Generate(m_drawClock->GetDrawRange()->GetRange());
    Judge(onJudged);
}

void GameDummyObjectPlayer::Generate(const DrawRange& range) {
    // Rounds down to the beat at or before the current position. At 1000 that is 960, or beat 2,
    // so the loop starts with time 0.923 and the third BT lane.
    float position = std::floor(range.current / kBeatLength) * kBeatLength;
    for (float time = position * kSecondsPerPosition; position < range.farEdge;
         position += kBeatLength, time += kBeatSeconds) {
        const auto beat = static_cast<std::int32_t>(position / kBeatLength);
        const int beatInBar = WrapIndex(beat, kBeatsPerBar);
        // The same beats are walked again in each update; only those beyond the last chip get a
        // new one.
        if (!m_lastNote || m_lastNote->GetPlainPosition() < position) {
            const ButtonNoteInfo chip{beat, time, kLaneBtA + beatInBar, 0, time, {}};
            m_lastNote = std::make_shared<ButtonNote>(chip, position, ChipJudgeWindows, false, m_drawEvents, nullptr);
            m_waitingToDraw.push_back(m_lastNote);
            m_waitingToJudge.push_back(m_lastNote);
        }
        // Unlike chips, bar lines are posted anew in each update for the visible range.
        if (beatInBar == 0 && m_drawEvents)
            m_drawEvents->PushEvent({beat / kBeatsPerBar, Event::DrawMeasureLine{range.GetRatio(position)}});
    }
}

void GameDummyObjectPlayer::Judge(const JudgeCallback& onJudged) {
    const float time = m_judgeClock ? m_judgeClock->GetTime() : 0;
    MoveDue(m_waitingToJudge, m_judging,
            [time](const INote& note) { return note.GetJudgePoints().front().GetEarliestTime() <= time; });

    // Both conditions must hold: a judged note stays until its window has closed, and an unjudged
    // one is not dropped by time alone.
    std::erase_if(m_judging, [&](const std::shared_ptr<INote>& note) {
        return m_referee.IsNoteJudged(*note) && time > note->GetJudgePoints().front().GetLatestTime();
    });
    for (const std::shared_ptr<INote>& note : m_judging) {
        const JudgeResult result = m_referee.JudgeNote(*note);
        if (!IsJudged(result.type))
            continue;
        note->OnJudged(result);
        if (onJudged)
            onJudged(*note, result, time);
    }
}

void GameDummyObjectPlayer::Draw() {
    if (!m_drawClock)
        return;
    const DrawRange range = m_drawClock->GetDrawRange()->GetRange();
    MoveDue(m_waitingToDraw, m_drawn, [&](INote& note) {
        if (note.GetPlainPosition() >= range.farEdge)
            return false;
        note.Activate();
        return true;
    });
    std::erase_if(m_drawn, [&](const std::shared_ptr<INote>& note) {
        return note->GetPlainPosition() + note->GetModifiedPosition() < range.nearEdge;
    });
    for (const std::shared_ptr<INote>& note : m_drawn)
        note->Draw(range);
}

}  // namespace Game
