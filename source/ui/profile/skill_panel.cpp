/*
 * Shows a skill level on a clip by choosing its back panel and frame and by drawing the level's
 * name into a texture. Create binds the panel to a layer, and SetParams stores values and redraws
 * only when needed. Redraw makes the texture on first use and renders the name, while ShowLevel
 * sets the pictures that need no rendering. The functions in `ui` do costly work ahead: they hold
 * the font that the panels share, read the name clip's size and offer render targets of that size.
 */
#include "ui/profile/skill_panel.h"

#include <atomic>
#include <utility>

#include "gamedata/player/skill_level_texts.h"
#include "host/gfx/device.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/render/render_context.h"
#include "qz2d/text/font_set.h"
#include "ui/component/widget_assets.h"

namespace {

constexpr std::uint32_t kGodType = 1;
constexpr int kNameLift = 3;
constexpr const char* kPanelSymbol = "skill_panel";
constexpr const char* kNameClip = "text_usr";

/// One for all the panels that exist. It belongs to no screen.
std::shared_ptr<FontSet> GetPanelFont() {
    static qz2d::SharedFontSet s_font(
        {.glyphs = 1024, .chipTexture = {512, 256}, .face = FontFace::kTitleFixed, .accumulateAlpha = true});
    return s_font.Get();
}

/// The size of every panel's name clip, once it has been read; zero before.
std::atomic<int> g_nameWidth = 0;
std::atomic<int> g_nameHeight = 0;

// Reads the size from a layer made only for this and dropped at the end. While the package or the
// clip is not found the size stays zero, and the next call tries again.
void ReadNameSize() {
    if (g_nameWidth.load() != 0)
        return;
    const QZ2D::CFileData* package = FindIfsFileData(WidgetPackage::kSkill);
    const QZ2D::LayerPtr layer(
        package ? GraphicUtility::CreateLayer(package, kPanelSymbol, 0, GraphicUtility::kCreateStopped, false)
                : nullptr);
    const QZ2D::CMovieClip* name = layer ? layer->GetMovieClip(kNameClip) : nullptr;
    if (!name)
        return;
    const QZ2D::Size size = name->GetSize();
    // The width is written last because a width other than zero marks the size as read.
    // OfferSkillPanelTargets loads the width first, so a thread that sees it also sees the height.
    g_nameHeight = size.height;
    g_nameWidth = size.width;
}

}  // namespace

namespace ui {

void PrepareSkillPanelDraws() {
    // A side that is no power of two, as the names' clips have.
    constexpr int kSide = 3;
    if (!qz2d::GetRenderContext().HasDevice())
        return;
    gfx::Device& device = qz2d::GetRenderContext().GetDevice();
    const gfx::StateGuard keeper(device);
    QZ2D::CRenderTargetTexture picture;
    if (!picture.Create(kSide, kSide))
        return;
    const std::shared_ptr<FontSet> font = GetPanelFont();
    // The same sequence of font calls as in RenderName, so that what a real name needs is
    // exercised here.
    picture.Begin();
    font->DrawText(1, 1, 0, "0");
    font->DrawPriority(0);
    font->EndFrame();
    picture.End();
    // Reading it back waits until the driver has drawn it.
    device.ReadBack(picture.GetTexture());
}

std::shared_ptr<FontSet> HoldSkillPanelFont() {
    ReadNameSize();
    return GetPanelFont();
}

void OfferSkillPanelTargets(std::size_t count) {
    const int width = g_nameWidth.load();
    const int height = g_nameHeight.load();
    if (width <= 0 || height <= 0)
        return;
    for (std::size_t panel = 0; panel < count; ++panel)
        QZ2D::CRenderTargetTexture::Offer(width, height);
}

void DropSkillPanelTargets() {
    QZ2D::CRenderTargetTexture::DropOffered();
}

std::string MakeSkillPanelName(std::uint32_t skillBaseId, std::uint32_t skillNameId, bool secondTextStyle) {
    // BuildSkillLevelText takes the name's id before the base id, the reverse of this function's
    // order. Both are plain integers, so the compiler would not notice a swap.
    return BuildSkillLevelText(GetSkillLevelPanelStyles(), skillNameId, secondTextStyle, skillBaseId);
}

// Type 1 with medal 2 gives "frame_god_gold". A medal past the table counts as none: type 0 with
// medal 7 gives "frame_normal_none".
std::string GetSkillFrameSymbol(std::uint32_t skillType, std::uint32_t medal) {
    constexpr const char* kMedals[] = {"none", "silver", "gold", "sp"};
    return FormatString("frame_%s_%s", skillType == kGodType ? "god" : "normal",
                        kMedals[medal < std::size(kMedals) ? medal : 0]);
}

}  // namespace ui

// The layer is kept as a plain pointer, so it has to outlive the panel's use of it.
// `nameWhenNeeded` is read here and has to be set before; `visible` is set back to true.
bool CSkillPanelComponent::Create(QZ2D::CLayerBase* layer, std::string_view clipPath, bool holdStart) {
    if (m_layer || !layer)
        return false;
    m_layer = layer;
    m_clipPath = clipPath;
    m_holdStart = holdStart;
    visible = true;
    GraphicUtility::SetClipSymbol(layer, clipPath, WidgetPackage::kSkill, kPanelSymbol);
    // The look until ShowLevel runs. It also remains when the text clip is missing, since Redraw
    // then returns before ShowLevel.
    layer->SetClipVisible(m_clipPath + "/frame_usr", false);
    layer->SetClipTexture(m_clipPath + "/back_panel_usr", "skill_back_panel_none");
    if (nameWhenNeeded && FindTextClip()) {
        m_namePending = true;
        ShowLevel();
    } else {
        Redraw();
    }
    return true;
}

bool CSkillPanelComponent::Create(QZ2D::CLayerBase* layer, std::string_view clipPath, bool holdStart,
                                  const Params& params) {
    // Checked here as well as in the other Create, so that a refused call does not overwrite the
    // values of a panel that already exists. Storing comes first so that the single draw uses the
    // new values.
    if (m_layer || !layer)
        return false;
    Store(params);
    return Create(layer, clipPath, holdStart);
}

std::string CSkillPanelComponent::NameOf(const Params& params) {
    // The zeros stand in for omitted ids because a new panel's members start at 0, so the text
    // matches what that panel draws.
    return ui::MakeSkillPanelName(params.skillBaseId.value_or(0), params.skillNameId.value_or(0), false);
}

// `visible` reaches the clip only here, so changing it has no effect before the next Update. The
// held first frame is likewise set again each time.
void CSkillPanelComponent::Update() {
    QZ2D::CMovieClip* panel = m_layer ? m_layer->GetMovieClip(m_clipPath) : nullptr;
    if (!panel)
        return;
    if (m_holdStart)
        panel->SetFrame(0, true, false);
    panel->SetVisible(visible);
}

void CSkillPanelComponent::SetParams(const Params& params) {
    // Before Create the values are dropped, not kept for later. A pending name is drawn even when
    // no value differs.
    if (m_layer && (Store(params) || m_namePending))
        Redraw();
}

bool CSkillPanelComponent::Store(const Params& params) {
    bool changed = false;
    const auto take = [&](std::uint32_t& stored, std::optional<std::uint32_t> given) {
        // Exchange stores the value and returns the old one: 5 over a stored 3 reports a change, 5
        // over 5 does not. Since `|=` does not short-circuit, a change in one value does not stop
        // the following ones from being stored.
        changed |= given && std::exchange(stored, *given) != *given;
    };
    take(m_skillBaseId, params.skillBaseId);
    take(m_skillNameId, params.skillNameId);
    take(m_skillType, params.skillType);
    take(m_medal, params.medal);
    return changed;
}

// The texture is made once and reused by later redraws. If it cannot be made, the level's pictures
// are still updated, and the next Redraw tries again.
void CSkillPanelComponent::Redraw() {
    QZ2D::CMovieClip* textClip = FindTextClip();
    if (!textClip)
        return;
    m_namePending = false;
    if (m_texture || CreateTexture(*textClip)) {
        RenderName();
        textClip->SetBitmapInfo(m_texture->GetBitmapInfo());
    }
    ShowLevel();
}

void CSkillPanelComponent::DrawPendingName() {
    if (m_namePending)
        Redraw();
}

// Needs a layer: Create has set it, and Redraw comes here only after finding a clip on it. A name
// id of 0 means no level, which takes the second back panel and hides the frame.
void CSkillPanelComponent::ShowLevel() {
    const bool hasLevel = m_skillNameId != 0;
    const SkillPanelStyle& style = gamedata::FindSkillPanelStyle(GetSkillLevelPanelStyles(), m_skillBaseId);
    m_layer->SetClipTexture(m_clipPath + "/back_panel_usr", style.backPanel[hasLevel ? 0 : 1]);
    const std::string frame = m_clipPath + "/frame_usr";
    m_layer->SetClipVisible(frame, hasLevel);
    GraphicUtility::SetClipSymbol(m_layer, frame, WidgetPackage::kSkill, ui::GetSkillFrameSymbol(m_skillType, m_medal));
}

QZ2D::CMovieClip* CSkillPanelComponent::FindTextClip() const {
    return m_layer ? m_layer->GetMovieClip(m_clipPath + "/" + kNameClip) : nullptr;
}

// The size is kept with the texture, as RenderName centres the text by it on each later draw. The
// font is taken here too, so RenderName must not run before this has succeeded.
bool CSkillPanelComponent::CreateTexture(const QZ2D::CMovieClip& textClip) {
    m_textureSize = textClip.GetSize();
    if (!m_target.Create(m_textureSize.width, m_textureSize.height))
        return false;
    m_texture = MakeVemTextureEx(m_target.GetTexture());
    m_font = GetPanelFont();
    return true;
}

void CSkillPanelComponent::RenderName() {
    ++m_nameDraws;
    m_target.Begin();
    // The texture still holds the name drawn last, which would show through the new one.
    qz2d::GetRenderContext().GetDevice().Clear({.color = gfx::Color{0}});
    // The text is centred a little above the middle: on a clip of 200 by 40 it is anchored at
    // (100, 17).
    m_font->DrawText(static_cast<float>(m_textureSize.width / 2),
                     static_cast<float>(m_textureSize.height / 2 - kNameLift), 0,
                     ui::MakeSkillPanelName(m_skillBaseId, m_skillNameId, secondTextStyle),
                     {.hAlign = QZ2D::Anchor::Center, .vAlign = QZ2D::Anchor::Center});
    // The font's work is finished before the target ends, so that the name lands in the panel's
    // texture.
    m_font->DrawPriority(0);
    m_font->EndFrame();
    m_target.End();
}
