#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/text/kazari_font.h"
#include "ui/component/menu_component.h"

namespace MusicSelectComponent {

class IMusicSelectLanePreview;

/// The pop-up in which the player chooses the order of the music list: one panel for each sort that the play offers.
class CMusicSortSelect final : public CLayeredComponent {
public:
    static constexpr int kPanelCount = 8;

    CMusicSortSelect();
    ~CMusicSortSelect() override;

    bool Create(std::uint32_t currentSort, const std::shared_ptr<IMusicSelectLanePreview>& lanePreview);
    void Release() override;
    void Update() override;
    void Draw() override;

    void Open(std::uint32_t currentSort);
    /// Only while it waits for the choice.
    void RequestClose();
    bool IsIdle() const { return m_runner.Is(&CMusicSortSelect::StateFuncIdle); }
    bool IsChoosing() const { return m_runner.Is(&CMusicSortSelect::StateFuncSelect); }
    std::uint32_t GetChosenSort() const { return m_sort; }

    /// Moves the choice by a number of places round the offered sorts; false when it stays.
    bool MoveSort(int delta);

private:
    void StateFuncIdle() {}
    void StateFuncIn();
    void StateFuncSelect();
    void StateFuncOut();
    void ShowLamps();
    bool IsPreviewPlaying() const;

    StateFuncRunner<CMusicSortSelect> m_runner;
    std::uint32_t m_sort = 0;
    std::array<CULKazariFont, kPanelCount> m_texts;
    std::weak_ptr<IMusicSelectLanePreview> m_lanePreview;
    std::vector<std::uint32_t> m_sorts;
};

}  // namespace MusicSelectComponent
