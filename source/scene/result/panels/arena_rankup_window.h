#pragma once

#include <memory>
#include <optional>

#include "platform/state_machine.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"
#include "scene/result/panels/rankup_settlement.h"
#include "ui/component/menu_component.h"
#include "ui/profile/appeal_card_view.h"

/// Shows what a battle did to the player's arena standing: the rank gauge filling to the new rank point, with the
/// rank-up or rank-down between two ranks, or a rate counting to its new value. Initialize settles the battle once.
class CResultArenaRankupWindow final : public CLayeredComponent {
public:
    /// The gauge moves this much a frame, and a count this much.
    static constexpr int kGaugeStep = 25;
    static constexpr int kCountStep = 2;
    static constexpr std::uint32_t kMaxAnimationMs = 8000;

    explicit CResultArenaRankupWindow(scene::RankupKind kind);
    ~CResultArenaRankupWindow() override;

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;
    void Reset() override {}

    /// Only while idle.
    void Open();
    bool IsIdle() const { return m_runner.Is(&CResultArenaRankupWindow::StateFuncIdle); }
    const scene::RankupSettlement& GetSettlement() const { return m_settled; }

    /// One frame of the gauge towards its target.
    static int StepGauge(int shown, int target);

private:
    QZ2D::CLayerBase* GetWindowLayer() const { return m_layers.GetLayer(0); }
    QZ2D::CLayerBase* GetChangeLayer() const { return m_layers.GetLayer(1); }
    bool HasChangeLayer() const;
    void SetupTexts();
    void DrawGauge();
    void ShowNumber(int value);
    void SetRankIcon(QZ2D::CLayerBase* layer, std::string_view clip, std::uint32_t rankId) const;

    void StateFuncIdle() {}
    void StateFuncIn();
    void StateFuncGauge();
    void StateFuncRankChange();
    void StateFuncOut();

    StateFuncRunner<CResultArenaRankupWindow> m_runner;
    scene::RankupKind m_kind;
    scene::RankupSettlement m_settled;
    int m_shownNumber = 0;
    std::unique_ptr<CULKazariFontMcOff> m_name;
    std::unique_ptr<CULKazariFontMcOff> m_number;
    std::unique_ptr<CULKazariFontMcOff> m_change;
    std::optional<AppealCardView> m_card;
    qz2d::VemTexturePtr m_crewIcon;
};
