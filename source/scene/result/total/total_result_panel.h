#pragma once

#include <array>
#include <memory>
#include <vector>

#include "gamedata/course/skill_records.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "scene/result/total/rolling_number.h"
#include "scene/result/total/track_result_tag.h"
#include "scene/result/total/xrg_ticket_widget.h"
#include "ui/profile/player_data_panel.h"

/// The totals of a credit: the player's card, a tag for each track, the PCB (blocks) and AP totals with what the credit
/// gained, rolled up with a count sound. The scene starts its opening and closing and asks it to count again after a
/// bonus.
class CTotalResultComponent {
public:
    CTotalResultComponent();
    ~CTotalResultComponent();

    /// False, and it shows nothing, without its layers.
    bool Create();
    void Release();
    void Update();
    void Draw();

    void StartIn();
    void StartOut();
    /// After a bonus was credited; only once the count is done.
    void Recount();
    /// Switches the tags whose stage has an EX score.
    void ToggleExScore();
    /// The skill name on the player's card.
    void SetSkillPanel(int level, int nameId, int type);
    /// The medal of a course on the card's skill plate.
    void SetSkillPanelCourse(int level, int type);
    /// The medal of the player's season, as its records stood `kind`, on the card's skill plate.
    void SetSkillPanelPlate(gamedata::SkillRecordKind kind);

    bool IsIdle() const { return m_runner.Is(&CTotalResultComponent::StateFuncIdle); }
    bool IsDone() const { return m_runner.Is(&CTotalResultComponent::StateFuncDone); }
    const scene::RollingNumber& GetBlockTotal() const { return m_blockTotal; }
    const scene::RollingNumber& GetBlockGain() const { return m_blockGain; }
    QZ2D::CLayerBase* GetPanelLayer() const { return m_layers.GetLayer(kPanelLayer); }
    CXrgTicketWidget& GetTicketWidget() { return m_ticket; }

private:
    enum Layer { kBlockNumbers, kPointNumbers, kPanelLayer, kMaskLayer, kLayerCount };

    void PlaceNumbers();
    /// On the panel's placeholder, or see-through without it.
    void PlacePlayerData();
    void DrawNumberLayer(int layer, int total, int gain, int& lastGain);
    void DrawNumbers();
    /// True once every number shows its target.
    bool StepNumbers();

    void StateFuncIdle() {}
    void StateFuncIn();
    void StateFuncCount();
    void StateFuncDone() {}
    void StateFuncOut();

    StateFuncRunner<CTotalResultComponent> m_runner;
    CLayerSet m_layers;
    scene::RollingNumber m_blockTotal;
    scene::RollingNumber m_blockGain;
    scene::RollingNumber m_pointTotal;
    scene::RollingNumber m_pointGain;
    int m_lastBlockGain = -1;
    int m_lastPointGain = -1;
    int m_creditPoints = 0;
    bool m_pointsShown = false;
    PlayerDataPanel m_playerData;
    std::vector<std::unique_ptr<TrackResultTag>> m_tags;
    CXrgTicketWidget m_ticket;
};

namespace scene {

/// The blocks that the credit began with, as the total shows them before the count.
int GetCreditStartBlocks();

}  // namespace scene
