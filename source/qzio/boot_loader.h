#pragma once

#include <cstdint>
#include <memory>

#include "qzio/hal_fwd.h"
#include "qzio/interface.h"

namespace qzio {

/// What a boot loader brings up.
enum BootFlags : std::uint32_t {
    kBootFirmware = 1 << 0,  ///< Newer board only.
    kBootBoard = 1 << 1,
    kBootCardReader = 1 << 2,
    kBootWatchdog = 1 << 8,  ///< Older board only.
};

/// Negative states are failures, and final.
enum class BootState : std::int32_t {
    NotStarted = 0,
    FirmwareBegin = 1,
    FirmwareWait = 2,
    FirmwareDone = 3,
    BoardBegin = 4,
    BoardWait = 5,
    BoardDone = 6,
    ReaderBegin = 7,
    ReaderWait = 8,
    ReaderDone = 9,
    Finished = 10,

    FirmwareStartFailed = -1000,
    FirmwareWriteFailed = -1001,
    BoardUnavailable = -2000,  ///< Newer: no link. Older: the start ended in an unexpected state.
    BoardBusFailed = -2001,    ///< Newer: the node manager. Older: opening the port.
    BoardNodeFailed = -2002,   ///< Newer: the node. Older: activating the connection.
    BoardMissing = -2003,      ///< Older only.
    BoardInitFailed = -2004,   ///< Older only.
    ReaderUnavailable = -3000,
    ReaderBusFailed = -3001,
    ReaderNodeFailed = -3002,
    ReaderMissing = -3003,
    ReaderInitFailed = -3004,
};

/// The firmware write or the board itself has failed.
constexpr bool IsBoardFailure(BootState state) {
    return state <= BootState::FirmwareStartFailed && state >= BootState::BoardInitFailed;
}

/// The card reader has failed. The board is up, and the loader may still be attached to the hub.
constexpr bool IsCardReaderFailure(BootState state) {
    return state <= BootState::ReaderUnavailable && state >= BootState::ReaderInitFailed;
}

/// Brings a cabinet's board and card reader up, one Step per frame, and afterwards provides and polls their devices.
class BoardBootLoader : public IBootable, public IUpdatable {
public:
    static constexpr std::int32_t kNoErrorDetail = -9999;

    void Start() final;
    bool Step() override;

    BootState GetState() const { return m_state; }
    std::int32_t GetErrorDetail() const { return m_errorDetail; }

    // Null while the node that carries the device does not exist.
    virtual hal::IArcadeCommon* GetArcadeCommon() = 0;
    virtual hal::ISoundJack* GetSoundJack() = 0;
    virtual hal::ICardReader* GetCardReader() = 0;
    virtual hal::INumPad* GetNumPad() = 0;
    virtual hal::IQuillmarrowInput* GetQuillmarrowInput() = 0;

protected:
    explicit BoardBootLoader(std::uint32_t flags) : m_flags(flags) {}

    bool HasFlag(BootFlags flag) const { return (m_flags & flag) != 0; }
    /// Notes the detail and gives the failure back.
    BootState Fail(BootState failure, std::int32_t detail);

private:
    // Each does the work of one state and returns the next.
    virtual BootState BeginFirmware() { return BootState::FirmwareDone; }
    virtual BootState WaitForFirmware() { return BootState::FirmwareDone; }
    virtual BootState BeginBoard() = 0;
    virtual BootState WaitForBoard() = 0;
    virtual BootState BeginReader() = 0;
    virtual BootState WaitForReader() = 0;

    std::uint32_t m_flags;
    BootState m_state = BootState::NotStarted;
    std::int32_t m_errorDetail = kNoErrorDetail;
};

namespace native::wex {

class QuillmarrowWLKBootLoader : public BoardBootLoader {
public:
    /// `readerPort` is the number of the card reader's serial port.
    static std::shared_ptr<QuillmarrowWLKBootLoader> Create(std::uint32_t flags, int readerPort);

    virtual hal::IQuillmarrowLedWLK* GetLedWLK() = 0;

protected:
    using BoardBootLoader::BoardBootLoader;
};

}  // namespace native::wex

namespace native::oxio {

class QuillmarrowQXRBootLoader : public BoardBootLoader {
public:
    static std::shared_ptr<QuillmarrowQXRBootLoader> Create(std::uint32_t flags);

    virtual hal::IQuillmarrowLedQXR* GetLedQXR() = 0;
    virtual hal::IQuillmarrowPopLedQXR* GetPopLedQXR() = 0;

protected:
    using BoardBootLoader::BoardBootLoader;
};

}  // namespace native::oxio
}  // namespace qzio
