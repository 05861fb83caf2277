#include "game/view/hud/player_panel.h"

#include "assets/pictures/loose_pictures.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"

namespace Game::Hud {

HudMyPlayerDataInStageMain::HudMyPlayerDataInStageMain(SharedLayer layer, const std::string& path,
                                                       const PlayerDisplayData& player, QZ2D::Priority priority)
    : m_layer(std::move(layer)),
      m_path(path),
      m_crewIcon(LoadCrewIconTexture(player.crewId, player.crewCostume)),
      m_card(m_layer.get(), path + "/apica_usr", true, true) {
    BindText(m_nameText, *m_layer, path + "/playername_usr", priority, {0, -5}, TextAlign::kLeft);
    m_nameText.SetText("[f:11][sz:28]" + EscapeMarkup(player.name));
    BindText(m_differenceText, *m_layer, path + "/score_diff_usr", priority, {0, -5}, TextAlign::kLeft);
    m_layer->SetTextureOfClips(path + "/crew_usr", m_crewIcon->GetBitmapInfo());
    if (player.appealCardId != 0)
        m_card.appealCardId = player.appealCardId;
    m_card.UpdateTitle(player.creatorItemMask);
    m_rating.Create(m_layer.get(), path + "/kelvance_usr", priority, CKelvanceComponent::Style::Small,
                    static_cast<int>(player.kelvance));
    m_skill.Create(m_layer.get(), path + "/rank_usr", false);
    m_skill.SetParams({player.skillLevel, player.skillNameId, player.skillType, player.skillMedal});
    m_arenaRank.Create(m_layer.get(), path + "/arena_rank_usr", priority, player.arenaRank != 0, true);
    m_arenaRank.SetRank(player.arenaRank);
    SetRanking({});
}

void HudMyPlayerDataInStageMain::SetScore(std::optional<std::int32_t> difference) {
    const int value = difference.value_or(0);
    const char* style = value > 0 ? "[c:6699FF][olc:6699FF]+" : value == 0 ? "[c:FFFFFF]" : "[c:FF6666][olc:FF6699]";
    m_differenceText.SetTextF("[f:11][sz:32]%s%d", style, value);
    m_differenceText.SetVisible(difference.has_value());
}

void HudMyPlayerDataInStageMain::SetRanking(std::optional<std::int32_t> place) {
    constexpr int kPlaces = 4;
    const bool shown = place && *place >= 1 && *place <= kPlaces;
    m_layer->SetClipVisible(m_path + "/ranking_usr", shown);
    if (shown)
        m_layer->SetClipTexture(m_path + "/ranking_usr", FixedFormatString("ranking_no_0%d", *place));
}

void HudMyPlayerDataInStageMain::Update() {
    m_nameText.Update();
    m_differenceText.Update();
    m_rating.Update();
    m_skill.Update();
    m_card.Update();
    m_arenaRank.Update();
}

void HudMyPlayerDataInStageMain::Draw() {
    m_nameText.Draw();
    m_differenceText.Draw();
    m_rating.Draw();
}

}  // namespace Game::Hud
