#pragma once

#include <vector>

#include "scene/result/total/rewards/achievement_prizes.h"
#include "ui/component/component_2d.h"

/// Shows the achievements that a credit reached: a plate for each, five to a page and 480 frames a page, then one
/// window for a long series of titles. It shows only; what the prizes pay is granted before it starts.
class CAchievementComponent final : public C2DComponent {
public:
    static constexpr int kPageFrames = 480;
    static constexpr int kCollectedFrames = 600;
    static constexpr int kMostLines = scene::AchievementPrizes::kMostBulkLines;

    /// Takes both lists over; Begin shows them.
    void SetPrizes(const scene::AchievementPrizes& prizes);
    /// From the first step; does nothing without a prize to show one by one.
    void Begin();
    /// Every frame: the skip buttons, the steps, and the marks of the collected window's lines.
    void UpdateWindow();

    bool IsIdle() const { return IsClosed(); }
    /// Lines of titles in the collected window, also those beyond the room that it has.
    int GetBulkLineCount() const { return m_bulkLines; }
    /// The horizontal percentage that fits a line of that width into the collected window's column.
    static int GetLineScale(int width);

private:
    void NextStep() override;

    void AddPrizeWindows();
    /// Fits the large page's ground to the number of plates on the page.
    void FitGroundToPage();
    void ShowPrizeWindow();
    void BuildCollectedWindow();
    void PlaceLineMarks();
    int GetPageSize() const;

    std::vector<AchievementPrize> m_prizes;
    std::vector<AchievementPrize> m_bulk;
    int m_index = 0;
    int m_bulkLines = 0;
    bool m_skip = false;
};
