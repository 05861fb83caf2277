#pragma once

#include <memory>
#include <mutex>

#include "host/zel/time.h"
#include "qzio/api/output_queue.h"
#include "qzio/hal_fwd.h"
#include "qzio/outputs.h"

namespace qzio::api {

/// The newer cabinet's LED tapes. Only tapes that have changed are sent.
class QuillmarrowLedWLK final {
public:
    static std::shared_ptr<QuillmarrowLedWLK> Create(hal::IQuillmarrowLedWLK* device);

    /// Where the game draws; main thread only.
    TapeFrame& GetStagingFrame() { return m_staging; }
    /// Releases the staging frame to the board's next output pass.
    void Commit();
    zel::Duration GetLastSendTime() const;

private:
    void OnOutput(LedWLKOutput& output);

    TapeFrame m_staging{};

    mutable std::mutex m_mutex;
    TapeFrame m_pending{};
    TapeFrame m_sent{};
    /// Whether a frame was committed since the last pass, after which every tape sent matches its pending one.
    bool m_committed = false;
    zel::Duration m_lastSendTime{};
};

/// The older cabinet's five RGB zones.
class QuillmarrowLedQXR final {
public:
    static std::shared_ptr<QuillmarrowLedQXR> Create(hal::IQuillmarrowLedQXR* device);

    void SetZoneColor(std::uint32_t zone, Rgb color);

private:
    void OnOutput(LedQXROutput& output) { m_commands.Drain(output); }

    OutputQueue<LedQXROutput> m_commands;
};

/// The older cabinet's three pop LEDs.
class QuillmarrowPopLedQXR final : public PopLedQXROutput {
public:
    static std::shared_ptr<QuillmarrowPopLedQXR> Create(hal::IQuillmarrowPopLedQXR* device);

    void SetPopLed(std::uint32_t index, bool on) override;

private:
    void OnOutput(PopLedQXROutput& output) { m_commands.Drain(output); }

    OutputQueue<PopLedQXROutput> m_commands;
};

}  // namespace qzio::api
