#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>

#include "qzio/api/held_count.h"
#include "qzio/api/output_queue.h"
#include "qzio/hal_fwd.h"
#include "qzio/outputs.h"

namespace qzio::api {

/// The operator's switches, the coin slots, the watchdog and the card reader's LED.
class ArcadeCommon final : public IUpdatable, public ArcadeCommonOutput {
public:
    struct CoinState {
        std::uint32_t previousCount = 0;
        std::uint32_t count = 0;
        HeldCount coinSwitch;
        HeldCount auxiliary;
    };

    void Update() override;

    const HeldCount& GetTest() const { return m_test; }
    const HeldCount& GetService() const { return m_service; }
    const HeldCount& GetFurtherSwitch(std::size_t index) const { return m_furtherSwitches.at(index); }
    const CoinState& GetCoinState(std::uint32_t slot) const { return m_coins.at(slot); }
    /// Coins inserted since the board started.
    std::uint32_t GetCoinCount() const { return m_coins[0].count; }
    const ArcadeCommonRecord& GetPreviousInput() const { return m_previous; }
    const ArcadeCommonRecord& GetCurrentInput() const { return m_current; }

    void SetWatchdogTime(std::uint64_t milliseconds) override;
    /// The latest blocker and counter states reach the board even when the queue is full.
    void SetCoinBlocker(std::uint32_t slot, bool open) override;
    void SetCoinCounter(std::uint32_t slot, bool enabled) override;
    void ResetIo() override;
    void SetCardReaderLed(Rgb color) override;

    /// Takes over the blocker and counter states that were asked of the object this one replaces.
    void InheritCoinOutputs(const ArcadeCommon& replaced);

private:
    friend std::shared_ptr<ArcadeCommon> CreateArcadeCommon(hal::IArcadeCommon* device);

    struct CoinOutputs {
        std::optional<bool> blockerOpen;
        std::optional<bool> counterEnabled;
    };

    void OnInput(const ArcadeCommonRecord& input);
    void OnOutput(ArcadeCommonOutput& output);

    mutable std::mutex m_mutex;
    ArcadeCommonRecord m_latest;
    std::array<CoinOutputs, kCoinSlotCount> m_coinOutputs;
    bool m_resendCoinOutputs = false;
    OutputQueue<ArcadeCommonOutput> m_commands;

    ArcadeCommonRecord m_previous;
    ArcadeCommonRecord m_current;
    HeldCount m_test;
    HeldCount m_service;
    std::array<HeldCount, 3> m_furtherSwitches;
    std::array<CoinState, kCoinSlotCount> m_coins;
};

/// Like all API objects, one made without a device stays unbound and reports everything released.
std::shared_ptr<ArcadeCommon> CreateArcadeCommon(hal::IArcadeCommon* device);

}  // namespace qzio::api
