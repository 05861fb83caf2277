/*
 * Gives the panels a common way to reach their clips, whether these sit in the owner's layer or in
 * a layer of the panel's own, and builds the shared parts on top of it. PanelRoot settles that
 * choice once, in its constructor, and the free functions ask it for the layer, path or clip
 * without knowing which case holds. PanelBalloons keeps a speech and a stamp balloon and lets each
 * replace the other.
 */
#include "game/view/hud/panel_parts.h"

#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"

namespace Game::Hud {
namespace {

constexpr int kRankedPlaces = 4;

}  // namespace

// An empty symbol leaves m_composition null, which the other methods read as "use the owner's
// layer".
PanelRoot::PanelRoot(SharedLayer owner, std::string path, std::string_view ownSymbol, QZ2D::Priority priority)
    : m_owner(std::move(owner)), m_path(std::move(path)) {
    if (ownSymbol.empty())
        return;
    m_composition = std::make_unique<CULComposition>();
    m_composition->Create(m_owner.get(), m_path, kPanelPackage, ownSymbol, priority);
    // A composition that got no layer is dropped, so the panel falls back to the owner's clip. It
    // also means that a non-null m_composition had a layer here, on which Layer() and Root() rely
    // when they dereference it.
    if (!m_composition->GetLayer())
        m_composition.reset();
}

QZ2D::CLayerBase& PanelRoot::Layer() const {
    return m_composition ? *m_composition->GetLayer() : *m_owner;
}

// Belongs with Layer(): the path is valid only on the layer returned there. For a panel at "p",
// the child "rank_usr" is "p/rank_usr" on the owner's layer but plain "rank_usr" on the panel's
// own.
std::string PanelRoot::Path(std::string_view child) const {
    return m_composition ? std::string(child) : m_path + "/" + std::string(child);
}

QZ2D::CMovieClip* PanelRoot::Root() const {
    return m_composition ? &m_composition->GetLayer()->RootClip() : m_owner->GetMovieClip(m_path);
}

QZ2D::CMovieClip* PanelRoot::Child(std::string_view child) const {
    QZ2D::CMovieClip* root = Root();
    return root ? root->GetChild(child) : nullptr;
}

void PanelRoot::Show(std::string_view child, bool shown) const {
    if (QZ2D::CMovieClip* clip = Child(child))
        clip->SetVisible(shown);
}

void PanelRoot::Update() {
    if (m_composition)
        m_composition->Update();
}

void PanelRoot::Draw() {
    if (m_composition)
        m_composition->UpdateParts();
}

void BindPanelText(CKazariFont& text, const PanelRoot& root, std::string_view child, QZ2D::Priority priority,
                   QZ2D::PointF offset, std::uint32_t align) {
    BindText(text, root.Layer(), root.Path(child), priority, offset, align);
}

PanelBalloons::PanelBalloons(const SharedLayer& owner, const Placement& placement)
    : m_speech(std::make_shared<HudAppealMessageWindow>(
          owner, placement.placeholder, placement.textPriority, placement.layerPriority, placement.useSecondSymbol,
          placement.hidePlaceholder,
          BalloonSymbolSource{kMatchingPackage, "message_frame", placement.messageSecondSymbol})),
      m_stamp(owner, placement.placeholder, placement.stampPriority, placement.useSecondSymbol,
              placement.hidePlaceholder,
              BalloonSymbolSource{kMatchingPackage, "message_frame_stamp", placement.stampSecondSymbol}) {
    m_speech->messageSet = placement.messageSet;
    // The casts give the list one element type, as the two balloons are of different classes and
    // held differently.
    for (BalloonBase* balloon : {static_cast<BalloonBase*>(m_speech.get()), static_cast<BalloonBase*>(&m_stamp)}) {
        balloon->offsetX = placement.offset.x;
        balloon->offsetY = placement.offset.y;
    }
}

void PanelBalloons::ShowMessage(std::uint16_t cardId, std::uint32_t index) {
    m_speech->Show(cardId, index);
    m_stamp.Hide();
}

void PanelBalloons::ShowStamp(ChatStampKey key) {
    m_stamp.Show(key);
    m_speech->Hide();
}

void PanelBalloons::Update() {
    m_speech->Update();
    m_stamp.Update();
}

// Without a card the default card's id is used, so a message can be asked for before a card is
// known.
std::uint16_t GetMessageCard(const AppealCardView* card) {
    return static_cast<std::uint16_t>(card ? card->appealCardId : AppealCardView::kDefaultCard);
}

void ShowCrewIcon(const PanelRoot& root, qz2d::VemTexturePtr& kept, qz2d::VemTexturePtr icon,
                  std::initializer_list<std::string_view> clips) {
    if (!icon)
        return;
    // The caller's slot takes over the texture and keeps it alive while the clips show it. From
    // here on the parameter is empty, so the loop has to read from the slot. Returning early on a
    // null icon leaves the earlier texture and clips as they were.
    kept = std::move(icon);
    for (std::string_view name : clips) {
        if (QZ2D::CMovieClip* clip = root.Child(name)) {
            clip->SetBitmapInfo(kept->GetBitmapInfo());
            clip->SetVisible(true);
        }
    }
}

void ShowRanking(const PanelRoot& root, std::optional<std::int32_t> place) {
    QZ2D::CMovieClip* clip = root.Child("ranking_usr");
    if (!clip)
        return;
    // The picture's name has a fixed 0 before the digit, so place 3 gives "ranking_no_03" and only
    // single digits fit. An empty place, 0, a negative one or 5 hides the clip and leaves its
    // texture alone.
    const bool shown = place && *place >= 1 && *place <= kRankedPlaces;
    clip->SetVisible(shown);
    if (shown)
        clip->SetTextureByName(FixedFormatString("ranking_no_0%d", *place).c_str());
}

void RebuildKelvance(std::optional<CKelvanceComponent>& rating, const PanelRoot& root, std::string_view clip,
                     QZ2D::Priority priority, std::uint32_t value, CKelvanceComponent::Style style, bool stepAtOnce) {
    root.Show(clip, true);
    // The old display is destroyed before a new one is created on the same clip, so the two never
    // exist together.
    rating.reset();
    rating.emplace();
    rating->Create(&root.Layer(), root.Path(clip), priority, style, static_cast<int>(value));
    if (stepAtOnce)
        rating->Update();
}

void RebuildSkill(std::optional<CSkillPanelComponent>& skill, const PanelRoot& root, std::string_view clip,
                  bool holdStart, const std::array<std::int32_t, 4>& values) {
    root.Show(clip, true);
    skill.reset();
    skill.emplace();
    // Braced initialisation does not allow narrowing from signed to unsigned, hence the explicit
    // conversion of each value.
    const auto value = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
    skill->Create(&root.Layer(), root.Path(clip), holdStart,
                  {value(values[0]), value(values[1]), value(values[2]), value(values[3])});
}

void HoldRatingClip(const PanelRoot& root, std::string_view clip) {
    if (QZ2D::CMovieClip* rating = root.Child(clip))
        rating->SetFrame(0, true, false);
}

}  // namespace Game::Hud
