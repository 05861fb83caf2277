#include "qzio/api/quillmarrow_input.h"

#include <algorithm>
#include <utility>

#include "qzio/hal.h"

namespace qzio::api {
namespace {

constexpr std::size_t kReservedSamples = 4096;

/// `pressed` holds the buttons that were down at some millisecond since the last frame. One that went down and up
/// again in between, as it does when a frame lasts longer than a press, still counts for this frame.
void FinishFrame(SampleHistory& history, std::uint32_t pressed = 0) {
    const Sample& newest = history.At(history.end - 1);
    for (std::size_t i = 0; i < kKnobCount; ++i)
        history.knob[i].previous = std::exchange(history.knob[i].current, newest.knob[i]);
    for (std::uint32_t i = 0; i < kButtonCount; ++i) {
        HeldCount& held = history.held[i];
        held.Update(newest.IsPressed(Button{i}) || (!held.IsHeld() && (pressed & ButtonBit(Button{i})) != 0));
    }
}

}  // namespace

std::shared_ptr<QuillmarrowInput> QuillmarrowInput::Create(hal::IQuillmarrowInput* device) {
    auto object = std::make_shared<QuillmarrowInput>();
    if (device) {
        Subscribe(device->GetInputCallback(), object, &QuillmarrowInput::OnInput);
        Subscribe(device->GetOutputCallback(), object, &QuillmarrowInput::OnOutput);
    }
    return object;
}

void QuillmarrowInput::Update() {
    m_taken.clear();
    {
        const std::scoped_lock lock(m_mutex);
        m_incoming.swap(m_taken);
    }
    m_pressedInFrame = 0;
    if (!m_taken.empty())
        FillHistories();
    FinishFrame(m_raw);
    FinishFrame(m_processed, m_pressedInFrame);
}

void QuillmarrowInput::SetButtonLamp(std::uint32_t index, bool on) {
    m_commands.Post([=](GameInputOutput& board) { board.SetButtonLamp(index, on); });
}

void QuillmarrowInput::OnInput(const GameInputRecord& samples) {
    const std::scoped_lock lock(m_mutex);
    m_incoming.reserve(kReservedSamples);
    m_incoming.insert(m_incoming.end(), samples.begin(), samples.end());
}

void QuillmarrowInput::FillHistories() {
    const std::uint64_t end = m_taken.back().time + 1;
    const std::uint64_t start = std::max(m_raw.end, end - std::min(end, SampleHistory::kLength));
    Sample raw = m_raw.At(m_raw.end - 1);
    auto next = std::ranges::lower_bound(m_taken, start, {}, &Sample::time);

    for (std::uint64_t time = start; time < end; ++time) {
        if (next != m_taken.end() && next->time == time)
            raw = *next++;
        raw.time = time;
        m_raw.ring[time % SampleHistory::kLength] = raw;
        const std::uint32_t processed = StretchPresses(raw.buttons);
        m_pressedInFrame |= processed;
        m_processed.ring[time % SampleHistory::kLength] = {time, raw.knob, processed};
    }
    m_raw.end = m_processed.end = end;
}

std::uint32_t QuillmarrowInput::StretchPresses(std::uint32_t buttons) {
    std::uint32_t stretched = 0;
    for (std::uint32_t i = 0; i < kButtonCount; ++i) {
        const std::uint32_t bit = ButtonBit(Button{i});
        const bool pressed = (buttons & bit) != 0 || (m_stretch[i] != 0 && m_stretch[i] < kMinPressMs);
        m_stretch[i] = pressed ? m_stretch[i] + 1 : 0;
        if (pressed)
            stretched |= bit;
    }
    return stretched;
}

}  // namespace qzio::api
