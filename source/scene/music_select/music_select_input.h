#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/state_machine.h"
#include "qz2d/binders/ul_texture.h"
#include "qz2d/text/kazari_font.h"
#include "ui/component/menu_component.h"
#include "ui/windows/yes_no_window.h"

namespace MusicSelectComponent {

class IMusicSelectLanePreview;

/// The question whether to input a locked chart with blocks: the jacket, the charts that come with it and their
/// total, then a result window when the player said yes.
class CMusicSelectInput final : public CMenuComponentBase {
public:
    using Choice = CYesNoWindow::Choice;

    CMusicSelectInput();
    ~CMusicSelectInput() override;

    bool Create(const std::shared_ptr<IMusicSelectLanePreview>& lanePreview);
    void Release() override;
    void Update() override;
    void Draw() override;

    /// Asks about the chart; only while idle.
    void OpenUnlock(int musicId, int chart);
    bool IsIdle() const { return m_runner.Is(&CMusicSelectInput::StateFuncIdle); }
    bool IsChoosing() const { return m_runner.Is(&CMusicSelectInput::StateFuncChoice); }
    bool IsDecided() const { return m_decided; }
    /// Declines for the player, as when the time is up.
    void ForceNo();
    /// After it has closed: whether the chart was bought.
    bool WasBought() const { return m_bought; }

private:
    enum Layer { kQuestion, kChoice, kResult };
    enum Text { kTitle, kQuestionText, kResultTitle, kResultText, kFirstLevel };
    static constexpr int kRows = 4;

    void StateFuncIdle() {}
    void StateFuncOpen();
    void StateFuncChoice();
    void StateFuncDecideYes();
    void StateFuncDecideNo();

    void FillQuestion();
    void PlayChoice(std::string_view label);
    QZ2D::CMovieClip* GetChoiceClip() const;
    void CloseAll();
    void ReleaseRequestedJackets();
    QZ2D::CLayerBase* GetLayer(Layer layer) const { return m_layers.GetLayer(layer); }

    StateFuncRunner<CMusicSelectInput> m_runner;
    CLayerSet m_layers;
    std::array<CULTexture, 2 + kRows> m_textures;
    std::array<CULKazariFont, kFirstLevel + kRows> m_texts;
    int m_musicId = -1;
    int m_chart = 6;
    Choice m_choice = Choice::Yes;
    bool m_decided = false;
    bool m_bought = false;
    std::weak_ptr<IMusicSelectLanePreview> m_lanePreview;
    bool m_requestedNormalJacket = false;
    bool m_requestedBigJacket = false;
};

}  // namespace MusicSelectComponent
