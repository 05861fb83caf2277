/*
 * Drives the match-make screen by switching symbols, frame labels and textures on named clips.
 * Layers and page symbols come from package 353, text pictures from package 354. The view owns one
 * main layer, which the four cards share, and gives each chance, vote and rule window a layer of
 * its own, stopped at first. The Show methods keep no state: what they are given goes straight
 * into the clips, and an absent rule or turn order leaves a page's picture as it was.
 */
#include "scene/arena/matchmake_view.h"

#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"

namespace Arena {
namespace {

constexpr int kMatchMakePackage = 353;
constexpr int kMatchMakeTextPackage = 354;

// The prefixes end in the zero of a two-digit number: "moni_0" with 2 gives "moni_02_usr".
std::string CardClip(const char* prefix, int number) {
    return FormatString("%s%d_usr", prefix, number);
}

// Does nothing when the layer has no such clip or the text package is not there.
void SetTextPicture(const QZ2D::CLayerBase& layer, std::string_view clipPath, std::string_view picture) {
    QZ2D::CFileData* package = GraphicUtility::RequirePackage(kMatchMakeTextPackage);
    if (QZ2D::CMovieClip* clip = layer.GetMovieClip(clipPath); clip && package)
        clip->SetTextureFromFileData(*package, picture);
}

}  // namespace

LayerWindow::LayerWindow(int package, std::string_view symbol, QZ2D::Priority priority)
    : m_layer(Game::Field::MakeLayer(package, symbol, priority)) {}

void LayerWindow::PlayWindowInOut(WindowMotion motion) const {
    m_layer->SetPlayRate(1.0f);
    m_layer->Play(true);
    m_layer->SetFrameLabel(motion == WindowMotion::In ? "in" : "out", false, true);
}

void ArenaVoteWindow::ShowVotePage(int page, std::optional<MatchRule> rule) const {
    GraphicUtility::SetClipSymbol(m_layer.get(), "page_usr", kMatchMakePackage,
                                  page == 0 ? "page_voting" : "page_voting_result");
    // The page symbol goes in first, because mode_usr is looked up by a path through page_usr.
    if (rule)
        SetTextPicture(*m_layer, "page_usr/mode_usr",
                       *rule == MatchRule::Point ? "text_mode_point" : "text_mode_score");
}

void ArenaVoteWindow::ShowDrawPage(int page, std::optional<std::uint32_t> turnOrder) const {
    GraphicUtility::SetClipSymbol(m_layer.get(), "page_usr", kMatchMakePackage,
                                  page == 0 ? "page_draw" : "page_draw_result");
    if (turnOrder)
        SetTextPicture(*m_layer, "page_usr/text_usr", *turnOrder != 0 ? "text_koukou_mat" : "text_senkou_mat");
}

// Without a rule the label is "loop_non", even when decided is true. Point gives "loop_point"
// while the choice is open and "decide_point" once decided.
void ArenaVoteRuleSelectWindow::ShowRule(std::optional<MatchRule> rule, bool decided) const {
    std::string_view label = "loop_non";
    if (rule && decided)
        label = *rule == MatchRule::Point ? "decide_point" : "decide_score";
    else if (rule)
        label = *rule == MatchRule::Point ? "loop_point" : "loop_score";
    GraphicUtility::SetClipFrameLabel(m_layer.get(), "mode_sel_usr", label, true, true);
}

ArenaMatchMakeView::ArenaMatchMakeView(const ArenaMatchMakeViewParams& params)
    : LayerWindow(kMatchMakePackage, "arena_mat_all", params.layerPriority) {
    // The clips belong to the main layer, so that layer is handed to every card: card 2 gets
    // "moni_02_usr", "match_02_usr", "icon_rankup_02_usr" and "skip_02_usr".
    for (int n = 0; n < kPlayerCards; ++n) {
        m_cards[n] = std::make_shared<ArenaMatchMakePlayerDataView>(
            m_layer,
            PlayerCardClips{CardClip("moni_0", n), CardClip("match_0", n), CardClip("icon_rankup_0", n),
                            CardClip("skip_0", n)},
            params.cardWidgetPriority, params.cardTextPriority);
    }
    m_chanceWindows[static_cast<std::uint32_t>(RankChange::Up)] =
        Game::Field::MakeLayer(kMatchMakePackage, "window_chance_up", params.windowPriority);
    m_chanceWindows[static_cast<std::uint32_t>(RankChange::Down)] =
        Game::Field::MakeLayer(kMatchMakePackage, "window_chance_down", params.windowPriority);
    for (const auto& [key, window] : m_chanceWindows)
        window->Stop(false);
    m_voteWindow = std::make_shared<ArenaVoteWindow>(kMatchMakePackage, "window_mode_voting", params.windowPriority);
    m_ruleWindow =
        std::make_shared<ArenaVoteRuleSelectWindow>(kMatchMakePackage, "window_mode_sel", params.windowPriority);
    m_voteWindow->GetLayer()->Stop(false);
    m_ruleWindow->GetLayer()->Stop(false);
    GraphicUtility::SetClipVisible(m_layer.get(), "info_theme_usr", false);
    ShowMatchText(0, true);
}

ArenaMatchMakeView::~ArenaMatchMakeView() {
    // Lets go of the cards in number order before the windows; by member order alone they would go
    // after them. The main layer, held by the base class, outlasts both.
    for (auto& card : m_cards)
        std::exchange(card, nullptr);
}

QZ2D::CLayer* ArenaMatchMakeView::GetChanceWindow(RankChange key) {
    // The lookup inserts a null entry for a key that is not there, which is why this method cannot
    // be const.
    return m_chanceWindows[static_cast<std::uint32_t>(key)].get();
}

void ArenaMatchMakeView::ShowRuleMark(std::optional<MatchRule> rule) const {
    GraphicUtility::SetClipVisible(m_layer.get(), "mode_sel_usr", rule.has_value());
    if (rule) {
        // The mark plays the other rule's label: the layout's loops are drawn that way round.
        GraphicUtility::SetClipFrameLabel(m_layer.get(), "mode_sel_usr",
                                          *rule == MatchRule::Score ? "loop_point" : "loop_score", true, true);
    }
}

void ArenaMatchMakeView::ShowMatchText(int kind, bool skipAllowed) const {
    GraphicUtility::SetClipSymbol(m_layer.get(), "text_mat_usr", kMatchMakePackage,
                                  kind == 0 ? "text_mat" : "text_mat_change");
    // The name is built in parts: kind 1 without skipping gives
    // "text_explanation_mat_change_noskip".
    std::string texture = kind == 0 ? "text_explanation_mat" : "text_explanation_mat_change";
    if (!skipAllowed)
        texture += "_noskip";
    SetTextPicture(*m_layer, "text_mat_usr/text_usr", texture);
}

void ArenaMatchMakeView::SetSearchTitle(std::string_view picture) const {
    SetTextPicture(*m_layer, "arena_bg_usr/text_search_usr", picture);
}

void ArenaMatchMakeView::SetSearchBanner(std::string_view symbol) const {
    GraphicUtility::SetClipSymbol(m_layer.get(), "info_search_usr", kMatchMakePackage, symbol);
}

void ArenaMatchMakeView::UpdateCards() const {
    for (const auto& card : m_cards)
        card->Update();
}

void ArenaMatchMakeView::DrawCards() const {
    for (const auto& card : m_cards)
        card->Draw();
}

}  // namespace Arena
