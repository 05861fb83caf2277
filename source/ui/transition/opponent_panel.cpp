/*
 * Fills the clip of one battle member with name, win streak, rank, appeal card and crew icon. The
 * constructor does all of this once from the member's data, and the other methods only pass
 * updates, drawing and priority on to the parts that need them. The layer belongs to the caller
 * and has to outlive the panel.
 */
#include "ui/transition/opponent_panel.h"

#include "assets/pictures/loose_pictures.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/player/player_display_data.h"
#include "gamedata/registry.h"
#include "gamedata/text/localized_text.h"
#include "platform/text/markup.h"
#include "ui/component/widget_assets.h"

CStageLoading::OpponentPanel::OpponentPanel(QZ2D::CLayerBase& layer, QZ2D::Priority priority,
                                            const gamedata::PlayerDisplayData& member, bool isComputer) {
    const auto path = [](const char* child) { return std::string(kClip) + "/" + child; };
    // Comes first, because the paths below lead to children of this clip.
    GraphicUtility::SetClipSymbol(&layer, kClip, WidgetPackage::kPlayData, "loading_mine");
    layer.SetClipVisible(kClip, true);
    layer.SetClipVisible(path("appeal_card_usr"), false);
    layer.SetClipVisible(path("crew_usr"), false);

    // The name is escaped so that brackets typed by a player show as text; the look's own tags
    // stay outside the escaping.
    m_nameText.SetupOnClip(&layer, path("player_name_usr"), priority,
                           "[f:11][sz:46]" + platform::EscapeMarkup(member.name));
    m_nameText.SetAlign(TextAlign::kCenter);
    m_nameText.SetOffset(0, -6);

    // One win is not yet a streak: 1 hides the clip and 2 shows it.
    const bool hasStreak = member.winStreak > 1;
    GraphicUtility::SetClipSymbol(&layer, path("win_status_usr"), WidgetPackage::kArenaRank, "win_status");
    layer.SetClipVisible(path("win_status_usr"), hasStreak);
    // Set up even without a streak, with an empty text, so the other methods need no test for it.
    m_winText.SetupOnClip(
        &layer, path("win_status_usr/text_usr"), priority,
        hasStreak ? gamedata::FormatLocalizedText(gamedata::TextId::WinStreak, {member.winStreak}) : "");
    m_winText.SetAlign(TextAlign::kCenter | TextAlign::kMiddle);
    m_winText.SetOffset(0, -2);

    m_rankIcon.Create(&layer, path("arena_rank_usr"), priority, true, false);
    m_rankIcon.SetRank(member.arenaRank);

    m_appealCard.emplace(&layer, path("appeal_card_usr"), true, false);
    // A card that the game data does not know is not taken over, and the view keeps the id it was
    // made with.
    if (gamedata::GameData<CAppealCardInfoGameData>().FindCard(member.appealCardId))
        m_appealCard->appealCardId = member.appealCardId;
    m_appealCard->UpdateTitle(member.creatorItemMask);

    // A computer has no crew of its own to look up and gets a fixed picture.
    m_crewIcon = isComputer ? LoadCrewIconTextureByName("psd_crew_cpu")
                            : LoadCrewIconTexture(gamedata::NormalizeCrewId(member.crewId), member.crewCostume);
    // The clip is handed only the bitmap info, so the member keeps the texture itself.
    layer.SetTextureOfClips(path("crew_usr"), m_crewIcon->GetBitmapInfo());
    layer.SetClipVisible(path("crew_usr"), true);
}

void CStageLoading::OpponentPanel::Update() {
    m_nameText.Update();
    m_winText.Update();
    m_appealCard->Update();
    m_rankIcon.Update();
}

void CStageLoading::OpponentPanel::Draw() {
    m_nameText.Draw();
    m_winText.Draw();
}

// The appeal card is left out, as it was made without a priority.
void CStageLoading::OpponentPanel::SetPriority(QZ2D::Priority priority) {
    m_nameText.SetPriority(priority);
    m_winText.SetPriority(priority);
    m_rankIcon.SetPriority(priority);
}
