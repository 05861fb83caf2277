#pragma once

#include <string_view>

#include "qz2d/layers/layer.h"
#include "scene/result/panels/result_panel.h"
#include "scene/result/standard/result_texts.h"

struct StageRecord;

namespace scene {

/// What the standard result shows of the track itself, on the panel's main layer. A clip that the layout lacks is
/// skipped.
struct PlayResultView {
    QZ2D::CLayerBase& layer;
    ResultTextSet& texts;
    const StageRecord& stage;
    const ResultBlock& block;
    bool sCritical = false;
    bool exScoreView = false;
    bool invertedColors = false;

    void SetupMusicInfo() const;
    void SetupPlayResult() const;
    void SetupScoreList() const;
    void SetupPremiumTimeIcons() const;

private:
    void SetupGaugeType() const;
    void SetupClearGauge() const;
    void SetupGrade() const;
    void SetupClearType() const;
    void SetupOption() const;
    void SetupJudgeCounts() const;
    void SetupTimingGraph() const;
    void SetupRecordUpdate() const;
    void SetupExScoreInfo() const;
    CULKazariFontMcOff& Bind(int slot, std::string_view clip, std::uint32_t align = 0, float offsetY = 0) const;
};

/// The symbol of the shine that a grade plays; empty for none.
std::string_view GetShineSymbol(int grade);
/// The frame of a bar of the timing graph; 0 when nothing was judged.
int GetTimingBarFrame(int minFrame, int maxFrame, int count, int total);

}  // namespace scene
