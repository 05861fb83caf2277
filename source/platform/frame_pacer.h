#pragma once

#include <cstdint>

#include "host/zel/time.h"

/// Tells the frame rate, and keeps it while the device presents without waiting for the vertical
/// blank. Rates are in thousandths of a hertz. Only the main thread changes it.
class CFramePacer {
public:
    static constexpr std::uint32_t kMillihertzPerHertz = 1000;
    static constexpr std::uint32_t kRate60Hz = 60000;
    static constexpr std::uint32_t kRate120Hz = 120000;

    /// The rate that the game runs at: the limiter's while it is on, else the nominal one.
    std::uint32_t Rate() const { return m_actualRate != 0 ? m_actualRate : m_nominalRate; }
    /// The same in whole frames a second.
    int FramesPerSecond() const { return static_cast<int>(Rate() / kMillihertzPerHertz); }
    /// One frame at that rate.
    zel::Duration Period() const;

    std::uint32_t NominalRate() const { return m_nominalRate; }
    /// The limiter's rate; 0 while it is off.
    std::uint32_t ActualRate() const { return m_actualRate; }
    zel::Duration Deadline() const { return m_deadline; }

    /// Sets the nominal rate and turns the limiter off.
    void SetRate(std::uint32_t rate);
    void SetActualRate(std::uint32_t rate) { m_actualRate = rate; }
    void ResetDeadline();

    /// Takes the rate of the configured cabinet type, with the limiter on for a device that presents at once.
    void SetUpForCabinet(bool presentsImmediately);

    /// At the start of a frame. Frames that were missed are not made up.
    void AdvanceDeadline();
    void WaitBeforePresent();
    void WaitForDeadline();
    /// The machine's time that the waits have taken since the start, which is none of a frame's work.
    zel::Duration TimeWaited() const { return m_timeWaited; }

private:
    void WaitUntilPast(zel::Duration moment);

    std::uint32_t m_nominalRate = kRate60Hz;
    std::uint32_t m_actualRate = 0;
    zel::Duration m_deadline{};
    zel::Duration m_timeWaited{};
};

CFramePacer& GetDisplayRefreshRate();
