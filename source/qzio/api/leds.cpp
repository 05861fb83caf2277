#include "qzio/api/leds.h"

#include <algorithm>
#include <utility>

#include "qzio/hal.h"

namespace qzio::api {

std::shared_ptr<QuillmarrowLedWLK> QuillmarrowLedWLK::Create(hal::IQuillmarrowLedWLK* device) {
    auto object = std::make_shared<QuillmarrowLedWLK>();
    if (device)
        Subscribe(device->GetOutputCallback(), object, &QuillmarrowLedWLK::OnOutput);
    return object;
}

void QuillmarrowLedWLK::Commit() {
    const std::scoped_lock lock(m_mutex);
    m_pending = m_staging;
    m_committed = true;
}

zel::Duration QuillmarrowLedWLK::GetLastSendTime() const {
    const std::scoped_lock lock(m_mutex);
    return m_lastSendTime;
}

void QuillmarrowLedWLK::OnOutput(LedWLKOutput& output) {
    const std::scoped_lock lock(m_mutex);
    if (!std::exchange(m_committed, false))
        return;
    for (std::uint32_t tape = 0; tape < kTapeCount; ++tape) {
        const std::span<const Rgb> pending = GetSegmentSpan(m_pending, tape);
        const std::span<Rgb> sent = GetSegmentSpan(m_sent, tape);
        if (std::ranges::equal(pending, sent))
            continue;
        std::ranges::copy(pending, sent.begin());
        output.SetTape(tape, sent);
        m_lastSendTime = zel::Now();
    }
}

std::shared_ptr<QuillmarrowLedQXR> QuillmarrowLedQXR::Create(hal::IQuillmarrowLedQXR* device) {
    auto object = std::make_shared<QuillmarrowLedQXR>();
    if (device)
        Subscribe(device->GetOutputCallback(), object, &QuillmarrowLedQXR::OnOutput);
    return object;
}

void QuillmarrowLedQXR::SetZoneColor(std::uint32_t zone, Rgb color) {
    m_commands.Post([=](LedQXROutput& board) { board.SetLed(zone, color); });
}

std::shared_ptr<QuillmarrowPopLedQXR> QuillmarrowPopLedQXR::Create(hal::IQuillmarrowPopLedQXR* device) {
    auto object = std::make_shared<QuillmarrowPopLedQXR>();
    if (device)
        Subscribe(device->GetOutputCallback(), object, &QuillmarrowPopLedQXR::OnOutput);
    return object;
}

void QuillmarrowPopLedQXR::SetPopLed(std::uint32_t index, bool on) {
    m_commands.Post([=](PopLedQXROutput& board) { board.SetPopLed(index, on); });
}

}  // namespace qzio::api
