#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "qzio/api/output_queue.h"
#include "qzio/api/sample_history.h"
#include "qzio/hal_fwd.h"
#include "qzio/outputs.h"

namespace qzio::api {

/// The two knobs and seven buttons with their lamps.
class QuillmarrowInput final : public IUpdatable, public GameInputOutput {
public:
    /// In the processed history every press lasts at least this long, which also hides a contact's bounce.
    static constexpr std::uint32_t kMinPressMs = 20;

    static std::shared_ptr<QuillmarrowInput> Create(hal::IQuillmarrowInput* device);

    /// Spreads the samples that have arrived over the histories.
    void Update() override;

    const SampleHistory& GetRawHistory() const { return m_raw; }
    const SampleHistory& GetProcessedHistory() const { return m_processed; }
    /// Whether the board reported anything since the frame before.
    bool HasNewSamples() const { return !m_taken.empty(); }

    void SetButtonLamp(std::uint32_t index, bool on) override;

private:
    void OnInput(const GameInputRecord& samples);
    void OnOutput(GameInputOutput& output) { m_commands.Drain(output); }
    void FillHistories();
    std::uint32_t StretchPresses(std::uint32_t buttons);

    std::mutex m_mutex;
    std::vector<Sample> m_incoming;
    OutputQueue<GameInputOutput> m_commands;

    std::vector<Sample> m_taken;
    SampleHistory m_raw;
    SampleHistory m_processed;
    /// Per button, for how many milliseconds it has shown as pressed.
    std::array<std::uint32_t, kButtonCount> m_stretch{};
    /// The buttons that the processed history shows down at some millisecond that this frame filled.
    std::uint32_t m_pressedInFrame = 0;
};

}  // namespace qzio::api
