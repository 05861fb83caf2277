#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "qz2d/layers/layer.h"
#include "qz2d/render/render_target_texture.h"
#include "qz2d/textures/vem_texture.h"

class FontSet;

namespace ui {

std::string GetSkillFrameSymbol(std::uint32_t skillType, std::uint32_t medal);
/// Draws a name once into a picture of a few pixels, so that a software driver has compiled what the first panel's
/// name needs before the frame that makes it: for the first frame of a scene that shows panels. Main thread only.
void PrepareSkillPanelDraws();
/// The font that every panel draws its name with. A scene that holds it keeps the glyphs that were laid out with it
/// until its panels draw them; nobody holding it, it goes. The first call that finds the skill package loaded reads
/// the size of a panel's name, for `OfferSkillPanelTargets`. Main thread only.
std::shared_ptr<FontSet> HoldSkillPanelFont();
/// From any thread: the textures of `count` panels' names, offered to the device's loader
/// (`QZ2D::CRenderTargetTexture::Offer`), for the panels that the frames after a load make to take. Nothing before
/// `HoldSkillPanelFont` has read their size.
void OfferSkillPanelTargets(std::size_t count);
/// Lets go of those that no panel took, and of any other picture's so offered.
void DropSkillPanelTargets();
/// The name that a panel with these values draws, which `FontSet::LayoutText` on the held font readies ahead, on any
/// thread, so that the panel's redraw finds its glyphs rasterised. Main thread only.
std::string MakeSkillPanelName(std::uint32_t skillBaseId, std::uint32_t skillNameId, bool secondTextStyle);

}  // namespace ui

/// A player's skill level on a clip of the owner's layer. Its name is drawn into a texture when it changes, so the
/// panel needs no draw call.
class CSkillPanelComponent {
public:
    /// What is left out stays.
    struct Params {
        std::optional<std::uint32_t> skillBaseId;
        std::optional<std::uint32_t> skillNameId;  ///< 0 for no level.
        std::optional<std::uint32_t> skillType;
        std::optional<std::uint32_t> medal;
    };

    /// False without a layer, and the second time. `holdStart` keeps the panel on its first frame.
    bool Create(QZ2D::CLayerBase* layer, std::string_view clipPath, bool holdStart);
    /// The same, drawn at once with the values given, as `SetParams` after it would leave it: the name is drawn once.
    bool Create(QZ2D::CLayerBase* layer, std::string_view clipPath, bool holdStart, const Params& params);
    void Update();
    /// The name that a panel made with these values draws in its first style: for `FontSet::LayoutText` on the held
    /// font ahead of the panel, on any thread.
    static std::string NameOf(const Params& params);
    /// Redraws when something has changed, or when the name is still to be drawn.
    void SetParams(const Params& params);
    void Redraw();
    /// Draws the name where `Create` left it for later.
    void DrawPendingName();
    bool IsNamePending() const { return m_namePending; }
    /// How often it has drawn its name into its texture.
    int CountNameDraws() const { return m_nameDraws; }

    bool visible = true;
    bool secondTextStyle = false;  ///< Counts from the next redraw.
    /// `Create` leaves the name, its texture too, to the first `SetParams`, `Redraw` or `DrawPendingName`: for a panel
    /// made out of sight beside others, whose names are drawn in frames of their own before it shows.
    bool nameWhenNeeded = false;

private:
    /// Keeps the values given; true when one of them differs from the one kept.
    bool Store(const Params& params);
    QZ2D::CMovieClip* FindTextClip() const;
    bool CreateTexture(const QZ2D::CMovieClip& textClip);
    void RenderName();
    /// The back panel and the frame of the level.
    void ShowLevel();

    QZ2D::CLayerBase* m_layer = nullptr;
    std::string m_clipPath;
    bool m_holdStart = false;
    std::shared_ptr<FontSet> m_font;
    QZ2D::CRenderTargetTexture m_target;
    qz2d::VemTexturePtr m_texture;
    QZ2D::Size m_textureSize;
    std::uint32_t m_skillBaseId = 0;
    std::uint32_t m_skillNameId = 0;
    std::uint32_t m_skillType = 0;
    std::uint32_t m_medal = 0;
    int m_nameDraws = 0;
    bool m_namePending = false;
};
