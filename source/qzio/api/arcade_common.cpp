#include "qzio/api/arcade_common.h"

#include <utility>

#include "qzio/hal.h"

namespace qzio::api {

std::shared_ptr<ArcadeCommon> CreateArcadeCommon(hal::IArcadeCommon* device) {
    auto object = std::make_shared<ArcadeCommon>();
    if (device) {
        Subscribe(device->GetInputCallback(), object, &ArcadeCommon::OnInput);
        Subscribe(device->GetOutputCallback(), object, &ArcadeCommon::OnOutput);
    }
    return object;
}

void ArcadeCommon::Update() {
    m_previous = m_current;
    {
        const std::scoped_lock lock(m_mutex);
        m_current = m_latest;
    }
    m_test.Update(m_current.test);
    m_service.Update(m_current.service);
    for (std::size_t i = 0; i < m_furtherSwitches.size(); ++i)
        m_furtherSwitches[i].Update(m_current.furtherSwitches[i]);
    for (std::size_t i = 0; i < m_coins.size(); ++i) {
        CoinState& coins = m_coins[i];
        coins.previousCount = std::exchange(coins.count, m_current.slot[i].coinCount);
        coins.coinSwitch.Update(m_current.slot[i].coinSwitch);
        coins.auxiliary.Update(m_current.slot[i].auxiliary);
    }
}

void ArcadeCommon::SetWatchdogTime(std::uint64_t milliseconds) {
    m_commands.Post([=](ArcadeCommonOutput& board) { board.SetWatchdogTime(milliseconds); });
}

void ArcadeCommon::SetCoinBlocker(std::uint32_t slot, bool open) {
    const std::scoped_lock lock(m_mutex);
    if (slot < kCoinSlotCount)
        m_coinOutputs[slot].blockerOpen = open;
    m_resendCoinOutputs |= !m_commands.Post([=](ArcadeCommonOutput& board) { board.SetCoinBlocker(slot, open); });
}

void ArcadeCommon::SetCoinCounter(std::uint32_t slot, bool enabled) {
    const std::scoped_lock lock(m_mutex);
    if (slot < kCoinSlotCount)
        m_coinOutputs[slot].counterEnabled = enabled;
    m_resendCoinOutputs |= !m_commands.Post([=](ArcadeCommonOutput& board) { board.SetCoinCounter(slot, enabled); });
}

void ArcadeCommon::ResetIo() {
    m_commands.Post([](ArcadeCommonOutput& board) { board.ResetIo(); });
}

void ArcadeCommon::SetCardReaderLed(Rgb color) {
    m_commands.Post([=](ArcadeCommonOutput& board) { board.SetCardReaderLed(color); });
}

void ArcadeCommon::InheritCoinOutputs(const ArcadeCommon& replaced) {
    const std::scoped_lock lock(m_mutex, replaced.m_mutex);
    m_coinOutputs = replaced.m_coinOutputs;
    m_resendCoinOutputs = true;
}

void ArcadeCommon::OnInput(const ArcadeCommonRecord& input) {
    const std::scoped_lock lock(m_mutex);
    m_latest = input;
}

void ArcadeCommon::OnOutput(ArcadeCommonOutput& output) {
    const std::scoped_lock lock(m_mutex);
    m_commands.Drain(output);
    if (!std::exchange(m_resendCoinOutputs, false))
        return;
    for (std::uint32_t slot = 0; slot < kCoinSlotCount; ++slot) {
        if (const auto open = m_coinOutputs[slot].blockerOpen)
            output.SetCoinBlocker(slot, *open);
        if (const auto enabled = m_coinOutputs[slot].counterEnabled)
            output.SetCoinCounter(slot, *enabled);
    }
}

}  // namespace qzio::api
