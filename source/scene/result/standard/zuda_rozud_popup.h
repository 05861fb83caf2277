#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "ui/windows/drama_window.h"

struct MusicInfoEntry;
struct StageRecord;

/// What one Zuda Rozud play does to its entry, before anything is booked.
struct ZudaRozudOutcome {
    int total = 0;
    int remaining = 0;                ///< Before the play.
    int damage = 0;                   ///< Never more than the remaining points.
    std::vector<int> obtainedCharts;  ///< Ascending.
};

/// A threshold reached earlier whose chart is still closed, or open only for a while, is obtained again.
ZudaRozudOutcome PlanZudaRozudOutcome(int entry, int damage);
/// Adds the damage to the entry's item, opens the obtained charts and makes the last of them the current chart.
void BookZudaRozudOutcome(int entry, const ZudaRozudOutcome& outcome);

/// The Zuda Rozud's pop-up on a result: the entry's points count down by the play's damage, and the charts that it
/// opened are shown; a course finished at the played difficulty then tells its story, once. Main thread only.
class CResultZudaRozudPopUp {
public:
    static constexpr int kShownFrames = 840;

    explicit CResultZudaRozudPopUp(int course);
    ~CResultZudaRozudPopUp();
    CResultZudaRozudPopUp(const CResultZudaRozudPopUp&) = delete;
    CResultZudaRozudPopUp& operator=(const CResultZudaRozudPopUp&) = delete;

    /// False when the layout cannot be made.
    bool Create(int entry, int damage, int difficulty, QZ2D::Priority priority);
    /// Books the play on the first call only, then counts down.
    void Apply();
    void Update();
    void Draw();
    void RequestClose() { m_closeRequested = true; }

    bool IsApplied() const { return m_applied; }
    bool IsShown() const { return m_shown; }
    bool IsIdle() const { return m_runner.Is(&CResultZudaRozudPopUp::StateFuncIdle); }
    /// Shown and closed again.
    bool IsDone() const { return m_applied && IsIdle() && !m_runner.GetPendingState(); }
    bool IsObtained() const { return !m_outcome.obtainedCharts.empty(); }
    int GetShownPoints() const { return m_shownPoints; }
    const ZudaRozudOutcome& GetOutcome() const { return m_outcome; }

    void StateFuncIdle() {}
    void StateFuncLifeDown();
    void StateFuncShown();
    void StateFuncDrama();
    void StateFuncOut();

private:
    QZ2D::CLayerBase* GetLayer() const { return m_layers.GetLayer(0); }
    void SetUpObtained(const MusicInfoEntry& music);
    void PlayCues();
    void StartStoryOnce();

    StateFuncRunner<CResultZudaRozudPopUp> m_runner;
    CLayerSet m_layers;
    int m_course = 0;
    int m_entry = 0;
    int m_musicId = 0;
    int m_difficulty = 0;
    int m_shownPoints = 0;
    ZudaRozudOutcome m_outcome;
    std::string m_charaImage;
    int m_lastCueFrame = -1;
    QZ2D::Priority m_priority = 0;
    bool m_shown = false;
    bool m_closeRequested = false;
    bool m_applied = false;
    std::unique_ptr<CDramaWindowComponent> m_drama;
    CULKazariFontMcOff m_title;
    CULKazariFontMcOff m_artist;
};

/// The pop-up of a stage that names an entry: null when the entry is missing or already worn down. Books the bonus
/// step of a cleared open stage and works out the play's damage.
std::unique_ptr<CResultZudaRozudPopUp> MakeZudaRozudPopUp(const StageRecord& stage, QZ2D::Priority priority);
