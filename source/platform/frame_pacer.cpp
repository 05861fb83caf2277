/*
 * Holds the frame rate by a deadline that AdvanceDeadline moves on by one period and the two waits
 * sleep up to. An actual rate of 0 turns these off. SetRate clears that rate, so SetUpForCabinet
 * sets it afterwards.
 */
#include "platform/frame_pacer.h"

#include <chrono>

#include "platform/config.h"

namespace {

/// What is left of a frame for presenting it.
constexpr zel::Duration kPresentTime = std::chrono::milliseconds(4);
// Divided by a rate of 60000 this gives about 16.67 ms.
constexpr zel::Duration kPeriodOfOneMillihertz = std::chrono::seconds(1000);

}  // namespace

zel::Duration CFramePacer::Period() const {
    return kPeriodOfOneMillihertz / Rate();
}

void CFramePacer::SetRate(std::uint32_t rate) {
    m_nominalRate = rate;
    m_actualRate = 0;
    ResetDeadline();
}

void CFramePacer::ResetDeadline() {
    m_deadline = zel::Now();
}

void CFramePacer::SetUpForCabinet(bool presentsImmediately) {
    SetRate(IsAppModeWLK() ? kRate120Hz : kRate60Hz);
    if (presentsImmediately && (IsAppModeWLK() || IsAppModeQXR()))
        SetActualRate(m_nominalRate);
}

void CFramePacer::AdvanceDeadline() {
    if (m_actualRate == 0)
        return;
    const zel::Duration period = Period();
    const zel::Duration now = zel::Now();
    m_deadline += period;
    if (m_deadline < now)
        m_deadline = now + period;
}

void CFramePacer::WaitBeforePresent() {
    WaitUntilPast(m_deadline - kPresentTime);
}

void CFramePacer::WaitForDeadline() {
    WaitUntilPast(m_deadline);
}

void CFramePacer::WaitUntilPast(zel::Duration moment) {
    if (m_actualRate == 0 || zel::Now() > moment)
        return;
    const zel::Duration start = zel::WallTime();
    // One tick more, so that the clock is past the moment, as the test above asks.
    zel::SleepUntil(moment + zel::Duration(1));
    m_timeWaited += zel::WallTime() - start;
}

CFramePacer& GetDisplayRefreshRate() {
    static CFramePacer pacer;
    return pacer;
}
