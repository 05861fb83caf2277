#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/view/hud/balloons.h"
#include "qz2d/binders/ul_composition.h"
#include "qz2d/textures/vem_texture.h"
#include "ui/profile/appeal_card_view.h"
#include "ui/profile/kelvance_component.h"
#include "ui/profile/skill_panel.h"

// What the players' panels are made of. Every part looks its clips up anew, so a missing clip only skips a step.
namespace Game::Hud {

inline constexpr int kPanelPackage = 319;
inline constexpr int kArenaRankPackage = 352;
/// The crew icon of a computer opponent.
inline constexpr std::string_view kComputerCrewIcon = "psd_crew_cpu";

/// The root clip of a panel: a clip of the owner's layer, or a layer of its own laid over that clip.
class PanelRoot {
public:
    /// With a symbol the panel gets a layer of its own from the panel package.
    PanelRoot(SharedLayer owner, std::string path, std::string_view ownSymbol = {}, QZ2D::Priority priority = 0);

    const SharedLayer& Owner() const { return m_owner; }
    const std::string& OwnerPath() const { return m_path; }
    /// The layer that the panel's parts are on, and the path of a part there.
    QZ2D::CLayerBase& Layer() const;
    std::string Path(std::string_view child) const;
    QZ2D::CMovieClip* Root() const;
    QZ2D::CMovieClip* Child(std::string_view child) const;
    void Show(std::string_view child, bool shown) const;
    bool HasComposition() const { return m_composition != nullptr; }
    CULComposition* Composition() const { return m_composition.get(); }

    void Update();
    void Draw();

private:
    SharedLayer m_owner;
    std::string m_path;
    std::unique_ptr<CULComposition> m_composition;
};

/// A text on a part of the panel.
void BindPanelText(CKazariFont& text, const PanelRoot& root, std::string_view child, QZ2D::Priority priority,
                   QZ2D::PointF offset, std::uint32_t align = TextAlign::kCentered);

/// The two balloons beside a panel. Showing one sends the other out.
class PanelBalloons {
public:
    struct Placement {
        std::string placeholder;
        QZ2D::Priority textPriority = 0;
        QZ2D::Priority layerPriority = 0;
        QZ2D::Priority stampPriority = 0;
        bool useSecondSymbol = false;
        bool hidePlaceholder = false;
        std::string messageSecondSymbol = "message_frame_r";
        std::string stampSecondSymbol = "message_frame_r_stamp";
        std::uint32_t messageSet = 0;
        QZ2D::Point offset{};
    };

    PanelBalloons(const SharedLayer& owner, const Placement& placement);
    void ShowMessage(std::uint16_t cardId, std::uint32_t index);
    void ShowStamp(ChatStampKey key);
    void Update();
    void Draw() { m_speech->text.Draw(); }

private:
    std::shared_ptr<HudAppealMessageWindow> m_speech;
    HudChatStampWindow m_stamp;
};

/// The card to which a panel's messages belong.
std::uint16_t GetMessageCard(const AppealCardView* card);

/// Puts the icon on each of the clips and shows them; without an icon nothing changes.
void ShowCrewIcon(const PanelRoot& root, qz2d::VemTexturePtr& kept, qz2d::VemTexturePtr icon,
                  std::initializer_list<std::string_view> clips);

/// Places 1 to 4 show their picture; none, or a lower one, hides it.
void ShowRanking(const PanelRoot& root, std::optional<std::int32_t> place);

/// A new rating display on "kelvance_usr", stepped once at once unless the next update is to step it first.
void RebuildKelvance(std::optional<CKelvanceComponent>& rating, const PanelRoot& root, std::string_view clip,
                     QZ2D::Priority priority, std::uint32_t value,
                     CKelvanceComponent::Style style = CKelvanceComponent::Style::Small, bool stepAtOnce = true);
/// A new skill panel, redrawn once, with the four values.
void RebuildSkill(std::optional<CSkillPanelComponent>& skill, const PanelRoot& root, std::string_view clip,
                  bool holdStart, const std::array<std::int32_t, 4>& values);
/// Holds the rating's clip still, so that only the rating's own layers move.
void HoldRatingClip(const PanelRoot& root, std::string_view clip);

}  // namespace Game::Hud
