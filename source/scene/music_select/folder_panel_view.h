#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"
#include "scene/music_select/model/folder_descriptor.h"

namespace MusicSelectComponent {

/// Draws the folder of one visible slot of the music list: its texts, how many musics it holds, and the lowest clear
/// mark and grade over them. It fades in and out with the list.
class FolderPanelView {
public:
    FolderPanelView();

    /// Does nothing when nothing changed, unless forced. An absent count keeps the stored one; the empty folder
    /// hides the panel and keeps its texts.
    void SetFolder(const MusicSelect::FolderDescriptor& folder, std::optional<std::uint32_t> count,
                   std::int32_t clearMark, std::int32_t grade, bool force);
    void Refresh();
    void Update();
    void Draw();

    void StateFuncIdle();
    void StateFuncIn();
    void StateFuncShown();
    void StateFuncOut();
    StateFuncRunner<FolderPanelView>& Runner() { return m_runner; }
    bool IsShown() const { return m_runner.Is(&FolderPanelView::StateFuncShown); }
    bool IsIdle() const { return m_runner.Is(&FolderPanelView::StateFuncIdle); }

    QZ2D::CLayerBase* GetLayer() const { return m_layer.get(); }
    const MusicSelect::FolderDescriptor& GetFolder() const { return m_folder; }
    /// A switch folder shows whether its musics are out.
    void SetSwitch(bool on);
    /// Fades the panel as it passes under the information panel; the out state fades on top of it.
    void SetSlotAlpha(float alpha);
    /// Hides the selection frame whatever the switch says.
    void SetSelectHidden(bool hidden);
    bool IsSwitchOn() const { return m_switch; }
    std::uint32_t GetCount() const { return m_count; }

private:
    void ShowMarks();
    void ShowSelectFrames();
    void SetMarkSymbol(const char* symbol);
    void SetMarkTexture(std::string_view texture);
    void SetGradeSymbol(const char* symbol);
    void SetGradeTexture(std::string_view texture);

    StateFuncRunner<FolderPanelView> m_runner;
    QZ2D::LayerPtr m_layer;
    MusicSelect::FolderDescriptor m_folder;
    std::deque<CULKazariFont> m_texts;
    bool m_switch = false;
    bool m_selectHidden = false;
    float m_slotAlpha = 1.0f;
    std::uint32_t m_count = 0;
    std::int32_t m_clearMark = 0;
    std::int32_t m_grade = 0;
};

}  // namespace MusicSelectComponent
