#pragma once

#include <cstdint>
#include <span>

#include "qzio/interface.h"
#include "qzio/records.h"

// The commands that a board takes. It ignores those, and those indices, for which it has no hardware.
namespace qzio {

class ArcadeCommonOutput : public virtual Interface {
public:
    /// 0 switches the hardware watchdog off.
    virtual void SetWatchdogTime(std::uint64_t milliseconds) = 0;
    virtual void SetCoinBlocker(std::uint32_t slot, bool open) = 0;
    virtual void SetCoinCounter(std::uint32_t slot, bool enabled) = 0;
    virtual void ResetIo() = 0;
    virtual void SetCardReaderLed(Rgb color) = 0;
};

class CardReaderCommand : public virtual Interface {
public:
    /// Forgets the last card and looks for one.
    virtual void StartRead() = 0;
    /// Whether reading is going on; despite the name, no card need be there.
    virtual bool IsCardDetected() const = 0;
    virtual CardId GetCardId() const = 0;
    /// Also forgets the last card.
    virtual void StopRead() = 0;
};

class GameInputOutput : public virtual Interface {
public:
    virtual void SetButtonLamp(std::uint32_t index, bool on) = 0;
};

class LedWLKOutput : public virtual Interface {
public:
    /// A short run is padded with black.
    virtual void SetTape(std::uint32_t tape, std::span<const Rgb> colors) = 0;
};

class LedQXROutput : public virtual Interface {
public:
    virtual void SetLed(std::uint32_t index, Rgb color) = 0;
};

class PopLedQXROutput : public virtual Interface {
public:
    virtual void SetPopLed(std::uint32_t index, bool on) = 0;
};

}  // namespace qzio
