/*
 * Picks the result loop for a grade, chooses the shared component or a new 2D one for a crew, and
 * offers two bounded waits: one blocks the thread while loading lasts, the other is a test for a
 * screen that counts its own milliseconds.
 */
#include "live2d/crew/crew_component_base.h"

#include "gamedata/crew/crew_queries.h"
#include "host/zel/time.h"
#include "live2d/crew/async_crew_component.h"
#include "live2d/crew/crew_component.h"

void CCrewComponentBase::PlayResultForGrade(int grade) {
    constexpr int kLowestVeryGoodGrade = 8;
    constexpr int kLowestGoodGrade = 4;
    if (grade >= kLowestVeryGoodGrade)
        PlayVeryGoodLoop();
    else if (grade >= kLowestGoodGrade)
        PlayGoodLoop();
    else
        PlayBadLoop();
}

std::shared_ptr<CCrewComponentBase> live2d::ObtainCrewComponent(int crewId) {
    if (IsLive2DCrew(crewId))
        return GetSharedCrewComponent();
    return std::make_shared<CCrewComponent>();
}

bool live2d::WaitWhileCrewLoads(const CCrewComponentBase* crew, std::uint32_t limitMs) {
    constexpr auto kPoll = std::chrono::milliseconds(1);
    const zel::Duration end = zel::Now() + std::chrono::milliseconds(limitMs);
    // Loading is tested before the deadline, so a crew that is ready gives true even with
    // `limitMs` 0.
    while (crew && crew->IsLoading()) {
        if (zel::Now() >= end)
            return false;
        zel::SleepFor(kPoll);
    }
    return true;
}

bool live2d::IsCrewWaitOver(const CCrewComponentBase* crew, std::uint32_t waitedMs, std::uint32_t limitMs) {
    return !crew || waitedMs >= limitMs || crew->IsAtRest();
}
