#include "qzio/nativedevices/wex/board_node.h"

#include <algorithm>
#include <utility>

namespace qzio::native::wex::ndb2_zn4q_wlk {
namespace {

constexpr int kNodeNumber = 1;
constexpr std::uint32_t kCoinSlot = 0;
constexpr std::uint32_t kIoResetMask = 16;
constexpr std::uint64_t kMaxWatchdogUnits = 255;
constexpr std::uint32_t kButtonMask = (1U << kButtonCount) - 1;
constexpr std::size_t kBytesPerLed = 3;
constexpr std::size_t kMaxTapeLeds = 256;

}  // namespace

WexNdb2Zn4qWlkNodeImpl::WexNdb2Zn4qWlkNodeImpl(WEX_NODE_MGR& manager)
    : m_node(wexNdb2Zn4qWlk_Create(manager, kNodeNumber)) {}

void WexNdb2Zn4qWlkNodeImpl::UpdateOutputs() {
    m_arcadeCommon.FireOutput(*this);
    m_gameInput.FireOutput(*this);
    m_leds.FireOutput(*this);
}

void WexNdb2Zn4qWlkNodeImpl::UpdateInputs() {
    Status status{};
    m_node->GetDeviceStatus(status);
    if (std::exchange(m_lastSequence, status.sequence) == status.sequence)
        return;
    ReadArcadeCommon(status);
    m_soundJack.Report(status.jackFirst != 0, status.jackSecond != 0);
    ReadGameInput(status);
}

void WexNdb2Zn4qWlkNodeImpl::ReadArcadeCommon(const Status& status) {
    m_common.test = status.test != 0;
    m_common.service = status.service != 0;

    CoinSlot& slot = m_common.slot[kCoinSlot];
    if (m_lastCoinCounter) {
        const auto coins = static_cast<std::uint8_t>(status.coinCounter - *m_lastCoinCounter);
        slot.coinCount += coins;
        if (slot.counterEnabled)
            m_node->AddCounter(kCoinSlot, coins);
    }
    m_lastCoinCounter = status.coinCounter;
    slot.coinSwitch = status.coinSwitch != 0;
    slot.blockerOpen = m_coinBlockerOpen;
    slot.auxiliary = status.auxiliary != 0;
    slot.counterEnabled = m_coinCounterEnabled;
    m_arcadeCommon.FireInput(m_common);
}

void WexNdb2Zn4qWlkNodeImpl::ReadGameInput(const Status& status) {
    const auto taken =
        static_cast<std::uint8_t>(status.sampleCounter - std::exchange(m_lastSampleCounter, status.sampleCounter));
    if (taken == 0)
        return;
    std::array<Sample, WEX_NDB2_ZN4Q_WLK::kSampleCount> samples;
    const std::size_t count = std::min<std::size_t>(taken, samples.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto& sample = status.samples[i];
        samples[i] = {0, {sample.knobLeft, sample.knobRight}, sample.buttons & kButtonMask};
    }
    m_gameInput.Report(std::span(samples).first(count));
}

void WexNdb2Zn4qWlkNodeImpl::SetWatchdogTime(std::uint64_t milliseconds) {
    const std::uint64_t units = milliseconds == 0 ? 0 : milliseconds / WEX_NDB2_ZN4Q_WLK::kWatchdogUnitMs + 1;
    m_node->SetWatchDogTimer(static_cast<std::uint8_t>(std::min(units, kMaxWatchdogUnits)));
}

void WexNdb2Zn4qWlkNodeImpl::SetCoinBlocker(std::uint32_t slot, bool open) {
    if (slot != kCoinSlot)
        return;
    m_node->ControlCoinBlocker(kCoinSlot, open);
    m_coinBlockerOpen = open;
}

void WexNdb2Zn4qWlkNodeImpl::SetCoinCounter(std::uint32_t slot, bool enabled) {
    if (slot == kCoinSlot)
        m_coinCounterEnabled = enabled;
}

void WexNdb2Zn4qWlkNodeImpl::ResetIo() {
    m_node->IoReset(kIoResetMask);
}

void WexNdb2Zn4qWlkNodeImpl::SetCardReaderLed(Rgb color) {
    m_node->SetIccrLed(color.red << 16 | color.green << 8 | color.blue);
}

void WexNdb2Zn4qWlkNodeImpl::SetButtonLamp(std::uint32_t index, bool on) {
    if (index < kButtonCount)
        m_node->SetPlayerButtonLamp(static_cast<int>(index), on);
}

void WexNdb2Zn4qWlkNodeImpl::SetTape(std::uint32_t tape, std::span<const Rgb> colors) {
    if (tape >= kTapeCount)
        return;
    const std::size_t length = GetTapeRange(tape).count;
    std::array<std::uint8_t, kMaxTapeLeds * kBytesPerLed> bytes{};
    auto out = bytes.begin();
    for (const Rgb& color : colors.first(std::min(length, colors.size())))
        out = std::ranges::copy(std::array{color.red, color.green, color.blue}, out).out;
    m_node->SetTapeLedData(static_cast<int>(tape), std::span(bytes).first(length * kBytesPerLed));
}

}  // namespace qzio::native::wex::ndb2_zn4q_wlk
