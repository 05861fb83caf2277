#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>

#include "network/service/event_replies.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/text/rich_text.h"

namespace scene {

/// What one improved record of the week's score attack shows.
struct WeeklyRankingLine {
    std::string score;          ///< "950 (+50)"
    std::string colouredScore;  ///< The same, with the gain in yellow.
    int rank = 0;
    int musicId = 0;
    int chart = 0;
    std::uint32_t periodStart = 0;
    std::uint32_t periodEnd = 0;
};
/// None for a record that did not improve on the player's, or whose music or week is unknown.
std::optional<WeeklyRankingLine> BuildWeeklyRankingLine(const WeeklyMusicRanking::Entry& record);

/// The window's six texts, which share its one placeholder and place themselves in it: the message, the title with
/// its chart, the period, the captions, the score and the rank.
inline constexpr int kWeeklyRankingTextCount = 6;
using WeeklyRankingTexts = std::array<std::string, kWeeklyRankingTextCount>;
WeeklyRankingTexts FormatWeeklyRankingTexts(const WeeklyRankingLine& line, const std::string& title,
                                            const char* chartLabel);

}  // namespace scene

/// Shows the week's score-attack records that this credit improved, one after another, each for three seconds or
/// until START.
class WeeklyRankingWindow {
public:
    bool Initialize();
    void Show();
    void Update();
    void Draw();
    bool IsIdle() const { return m_runner.Is(&WeeklyRankingWindow::StateFuncIdle); }

private:
    enum class Step { Load, Next, Stay, Leave, More, End };

    /// Takes the records of the event save's answer; a guest's are dropped.
    void LoadRecords();
    /// Fills the texts for the next record that improved; false when none is left.
    bool ShowNextRecord();

    void StateFuncIdle() {}
    void StateFuncShow();

    StateFuncRunner<WeeklyRankingWindow> m_runner;
    QZ2D::LayerPtr m_layer;
    std::deque<WeeklyMusicRanking::Entry> m_records;
    std::array<CULKazariFont, scene::kWeeklyRankingTextCount> m_texts;
    /// The two characters beside the window.
    RichText::Elements m_pictures;
};
