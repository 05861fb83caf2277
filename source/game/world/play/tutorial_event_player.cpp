/*
 * Turns the tutorial's lesson table from beats into timed events and plays them against the game
 * clock. SetEvents keeps the whole timetable, Rebuild copies it into the pending list, and Update
 * sends what has fallen due and drops it from that list. Nothing is pending before the first
 * Rebuild.
 */
#include "game/world/play/tutorial_event_player.h"

#include <limits>

#include "game/core/events/pools.h"
#include "game/core/time/game_timer.h"

namespace Game {

std::vector<TutorialEvent> GetTutorialStepTable() {
    constexpr double kSecondsPerBeat = 60.0 / 130;
    constexpr int kNoPractice = 0;
    // In beats.
    constexpr struct {
        const char* page;
        int start;
        int practiceStart = kNoPractice;
        int practiceEnd = kNoPractice;
    } kLessons[] = {
        {"00_intro", 2},
        {"01_hantei", 20},
        {"02_bt", 34, 44, 80},
        {"03_fx", 82, 92, 111},
        {"04_analog", 112, 124, 144},
        {"04_analog_2", 146, 172, 192},
        {"05_eff_rate", 196, 220, 256},
        {"06_ending", 258},
    };

    // Beats become seconds at 130 beats a minute: beat 34 falls at 34 * 60 / 130, about 15.7 s.
    const auto at = [](int beat) { return static_cast<float>(beat * kSecondsPerBeat); };
    std::vector<TutorialEvent> steps;
    for (const auto& lesson : kLessons) {
        steps.push_back({at(lesson.start), Event::TutorialPage{lesson.page}});
        if (lesson.practiceStart != kNoPractice) {
            steps.push_back({at(lesson.practiceStart), Event::TutorialNavigator{true}});
            steps.push_back({at(lesson.practiceEnd), Event::TutorialNavigator{false}});
        }
    }
    return steps;
}

void TutorialEventPlayer::Rebuild() {
    m_pending = m_all;
    Update();
}

// Without a clock the time stands at 0; without a pool the events that fall due are spent unsent.
void TutorialEventPlayer::Update() {
    const float time = m_clock ? m_clock->GetTime() : 0.0f;
    // The floor just above 0 makes an event at 0 due even while the clock still reads a negative
    // time.
    const float now = std::max(time, std::numeric_limits<float>::epsilon());
    // The predicate sends as well as selects; it is asked once for each event, so none goes out
    // twice.
    std::erase_if(m_pending, [&](const TutorialEvent& event) {
        if (event.time <= now && m_pool)
            m_pool->PushEvent(event);
        return event.time <= now;
    });
}

}  // namespace Game
