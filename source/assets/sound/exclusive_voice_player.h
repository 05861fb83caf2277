#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "assets/sound/crew_voice_loader.h"

namespace assets {

/// What a navigator has lines for. Each is named after the default navigator's file.
enum class VoiceCategory {
    vo001_01_title = 1,
    vo001_02_entry,
    vo001_03_modeselect,
    vo001_04_customize,
    vo001_05_halgene,
    vo001_07_musicselect,
    vo001_08_matching,
    vo001_09_comp,
    vo001_10_result,
    vo001_11_totalresult,
    vo001_12_end,
    vo001_13_system,
    vo001_14_megamix,
    vo001_15_arena,
};

}  // namespace assets

namespace CtrlSdNameSpace2::CtrlSound {

struct VoiceCategoryBank {
    assets::VoiceCategory category;
    int bank;
    const char* name;  ///< The end of its file's name.
};

/// The game's fourteen categories.
std::span<const VoiceCategoryBank> GetVoiceCategories();

struct LineTiming {
    int delayMs = 0;                ///< Silence before the line, once it is its turn.
    std::optional<int> durationMs;  ///< The sound's own length if absent; a longer sound is cut.
};

/// Lets the navigator speak one line at a time. For the main thread.
class ExclusiveVoicePlayer final : public CrewVoiceLoader {
public:
    struct Line {
        int bank = 0;
        int index = 0;
        int delayMs = 0;
        int durationMs = 0;
    };

    explicit ExclusiveVoicePlayer(std::span<const VoiceCategoryBank> categories = GetVoiceCategories());

    /// Queues a line behind those that are waiting; false for a category that has no bank.
    bool Play(assets::VoiceCategory category, int index, const LineTiming& timing = {});
    /// Stop, then Play.
    bool PlayNow(assets::VoiceCategory category, int index, const LineTiming& timing = {});
    /// Ends the current line and drops the queue.
    void Stop();
    /// Once a frame.
    void Update();

    /// The line that is being spoken, or waits for its start.
    const std::optional<Line>& GetCurrentLine() const { return m_line; }
    bool IsActive() const { return m_line.has_value(); }
    std::size_t GetQueueLength() const { return m_queue.size(); }
    /// Whether there is anything left to say.
    bool IsBusy() const { return IsActive() || !m_queue.empty(); }
    /// Whether a screen that waits for the navigator may go on: a line that is queued is heard out, and the skip
    /// cuts only the last one short.
    bool IsWaitOver(bool skip) const { return !IsBusy() || (skip && m_queue.empty()); }

    std::optional<int> FindBank(assets::VoiceCategory category) const;

private:
    void EndLine();

    std::vector<VoiceCategoryBank> m_banks;
    std::deque<Line> m_queue;
    std::optional<Line> m_line;
    std::int64_t m_startTime = 0;
    bool m_started = false;
};

}  // namespace CtrlSdNameSpace2::CtrlSound
