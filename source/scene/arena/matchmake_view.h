#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "scene/arena/matchmake_card.h"

// The match-make screen: the four player cards on one layer, the two chance windows, the vote window and the rule
// window, each of those a layer of its own.
namespace Arena {

inline constexpr int kPlayerCards = 4;

/// 0 the score rule, 1 the point rule.
enum class MatchRule : std::uint32_t { Score = 0, Point = 1 };

enum class WindowMotion : std::uint32_t { In = 0, Out = 1 };

struct ArenaMatchMakeViewParams {
    QZ2D::Priority windowPriority = 0;
    QZ2D::Priority cardWidgetPriority = 0;
    QZ2D::Priority cardTextPriority = 0;
    QZ2D::Priority unused = 0;
    QZ2D::Priority layerPriority = 0;
};

/// A window that is one layer.
class LayerWindow {
public:
    LayerWindow(int package, std::string_view symbol, QZ2D::Priority priority);

    void PlayWindowInOut(WindowMotion motion) const;
    QZ2D::CLayer* GetLayer() const { return m_layer.get(); }

protected:
    Game::Field::SharedLayer m_layer;
};

class ArenaVoteWindow : public LayerWindow {
public:
    using LayerWindow::LayerWindow;

    /// Page 0 asks, page 1 tells the result.
    void ShowVotePage(int page, std::optional<MatchRule> rule) const;
    void ShowDrawPage(int page, std::optional<std::uint32_t> turnOrder) const;
};

class ArenaVoteRuleSelectWindow : public LayerWindow {
public:
    using LayerWindow::LayerWindow;

    void ShowRule(std::optional<MatchRule> rule, bool decided) const;
};

class ArenaMatchMakeView : public LayerWindow {
public:
    explicit ArenaMatchMakeView(const ArenaMatchMakeViewParams& params);
    ~ArenaMatchMakeView();

    ArenaMatchMakePlayerDataView& GetCard(int number) const { return *m_cards[number]; }
    /// Null for a key that has no window.
    QZ2D::CLayer* GetChanceWindow(RankChange key);
    ArenaVoteWindow& GetVoteWindow() const { return *m_voteWindow; }
    ArenaVoteRuleSelectWindow& GetRuleWindow() const { return *m_ruleWindow; }

    void ShowRuleMark(std::optional<MatchRule> rule) const;
    /// Kind 0 tells how matching goes, kind 1 that the match changes.
    void ShowMatchText(int kind, bool skipAllowed) const;
    void SetSearchBanner(std::string_view symbol) const;
    void SetSearchTitle(std::string_view picture) const;

    void UpdateCards() const;
    void DrawCards() const;

private:
    std::array<std::shared_ptr<ArenaMatchMakePlayerDataView>, kPlayerCards> m_cards;
    std::unordered_map<std::uint32_t, Game::Field::SharedLayer> m_chanceWindows;
    std::shared_ptr<ArenaVoteWindow> m_voteWindow;
    std::shared_ptr<ArenaVoteRuleSelectWindow> m_ruleWindow;
};

}  // namespace Arena
