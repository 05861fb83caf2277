/*
 * Shows up to four players of a local match in one panel, with name and skill for each. StartShow
 * fixes the mode, and with it the mapping from a player's position to a slot of the picture;
 * SetPlayerSlot then fills or empties slots while the state functions move the panel from show
 * through complete to out. m_slotFrames tells filled slots from empty ones: negative means empty,
 * zero or more counts the draws since the slot was filled. Initialize has to come first, since the
 * layers, names and skill panels all build on it.
 */
#include "scene/card_entry/mode_select/matching_component.h"

#include "gamedata/player/skill_level_styles.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "ui/component/widget_assets.h"
#include "ui/profile/skill_panel.h"

namespace {

constexpr int kLocalMatchPackage = 55;

// The order matters: StartShow and StateFuncOut fetch the window by its index 1.
constexpr CLayerSet::Row kRows[] = {
    {kLocalMatchPackage, "mode_fre_mach", 1},
    {WidgetPackage::kWindow, "win_common", 0},
};

constexpr int kNormalSlots[CMatchingComponent::kSlots] = {0, 1, 2, 3};
// Megamix swaps the two middle slots: position 1 uses slot 2, whose clip is fre_mach03_usr, and
// position 2 uses slot 1.
constexpr int kMegamixSlots[CMatchingComponent::kSlots] = {0, 2, 1, 3};
constexpr const char* kNumberPictures[CMatchingComponent::kSlots] = {"6_lm_player_05a", "6_lm_player_05b",
                                                                     "6_lm_player_05c", "6_lm_player_05d"};
constexpr char kNameStyle[] = "[sz:50][c:ffffff]";

// The number counts from 1 and is padded to two digits, so callers add 1 to a slot index. Number 3
// with the child name_usr gives fre_mach03_usr/name_usr.
std::string SlotClip(int number, const char* child = nullptr) {
    return child ? FormatString("fre_mach%02d_usr/%s", number, child) : FormatString("fre_mach%02d_usr", number);
}

void JumpTo(QZ2D::CLayerBase* layer, const std::string& clip, std::string_view label) {
    GraphicUtility::SetClipFrameLabel(layer, clip, label, true, true);
}

}  // namespace

CMatchingComponent::CMatchingComponent() {
    m_runner.Start(this, &CMatchingComponent::StateFuncIdle);
}

CMatchingComponent::~CMatchingComponent() = default;

bool CMatchingComponent::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    const bool created = m_layers.Create(kRows, priority);
    m_layers.Stop();
    m_runner.Start(this, &CMatchingComponent::StateFuncIdle);
    return created;
}

// Skill panels and names sit on clips of the panel layer, so they are dropped before the layers
// are released.
void CMatchingComponent::Release() {
    m_skillPanels.clear();
    m_nameTexts = {};
    m_layers.Release();
}

void CMatchingComponent::Update() {
    for (const auto& panel : m_skillPanels)
        panel->Update();
    // The state runs before the names, so they are updated after any change it makes to the panel.
    m_runner.Update();
    for (CULKazariFontMcOff& text : m_nameTexts)
        text.Update();
}

void CMatchingComponent::Draw() {
    for (int i = 0; i < kSlots; ++i) {
        if (m_slotFrames[i] >= 0) {
            // Counted per draw, not per update; a slot at -1 is neither counted nor drawn.
            ++m_slotFrames[i];
            m_nameTexts[i].Draw();
        }
    }
}

// Gives kSlots for a position out of range; callers must test for it before using the result as an
// index.
int CMatchingComponent::SlotIndexFor(int position, bool megamix) {
    if (position < 0 || position >= kSlots)
        return kSlots;
    return (megamix ? kMegamixSlots : kNormalSlots)[position];
}

bool CMatchingComponent::IsSlotFilled(int position) const {
    const int slot = SlotIndexFor(position, m_megamix);
    return slot < kSlots && m_slotFrames[slot] >= 0;
}

void CMatchingComponent::StartShow(bool megamix) {
    // A start during a running show is ignored. The mode therefore cannot change while slots are
    // filled, which would make positions point to other slots.
    if (!IsIdle())
        return;
    m_megamix = megamix;
    if (QZ2D::CLayerBase* window = m_layers.GetLayer(1))
        window->SetFrameLabel("out", true, false);
    if (QZ2D::CLayerBase* panel = GetPanel()) {
        panel->SetFrame(0, true, true);
        panel->SetFrameLabel("fri_mach_in", true, true);
        panel->Play(true);
    }
    m_runner.ChangeState(&CMatchingComponent::StateFuncShow);
}

// An empty name empties the slot and sends it back to searching; any other name fills it. A
// position out of range is ignored.
void CMatchingComponent::SetPlayerSlot(int position, std::string_view name, int skillLevel, int skillName,
                                       int skillType, int skillMedal) {
    const int slot = SlotIndexFor(position, m_megamix);
    if (slot >= kSlots)
        return;
    const int number = slot + 1;
    QZ2D::CLayerBase* panel = GetPanel();
    if (name.empty()) {
        m_slotFrames[slot] = -1;
        m_names[slot].clear();
        m_nameTexts[slot].SetText({});
        JumpTo(panel, SlotClip(number), "search_in");
        return;
    }
    JumpTo(panel, SlotClip(number), "in");
    // The whole name is drawn; what is kept is bounded.
    m_nameTexts[slot].SetupOnClip(panel, SlotClip(number, "name_usr"), m_priority,
                                  kNameStyle + platform::EscapeMarkup(name));
    m_nameTexts[slot].SetFitWidth(true);
    m_names[slot] = std::string(name.substr(0, kNameBytes));

    const SkillLevelPanelStyles& styles = GetSkillLevelPanelStyles();
    // A negative level, or one at or past styleCount, means there is no skill to show, and its
    // clip is hidden below.
    const bool hasSkill = skillLevel >= 0 && static_cast<std::uint32_t>(skillLevel) < styles.styleCount;
    const std::string skillClip = SlotClip(number, "skill_usr");
    if (hasSkill) {
        // A bad skill name does not hide the panel; it falls back to the first entry.
        if (skillName < 0 || static_cast<std::uint32_t>(skillName) >= styles.levelCount)
            skillName = 0;
        auto skill = std::make_unique<CSkillPanelComponent>();
        skill->Create(panel, skillClip, false);
        skill->SetParams({static_cast<std::uint32_t>(skillLevel), static_cast<std::uint32_t>(skillName),
                          static_cast<std::uint32_t>(skillType), static_cast<std::uint32_t>(skillMedal)});
        m_skillPanels.push_back(std::move(skill));
    }
    if (panel)
        panel->SetClipVisible(skillClip, hasSkill);
    // Marks the slot as filled, so Draw shows the name from now on and IsSlotFilled gives true.
    m_slotFrames[slot] = 0;
}

// Sets up the slots once, in the first frame, and then stays in this state until another one is
// chosen.
void CMatchingComponent::StateFuncShow() {
    if (!m_runner.IsFirstFrameOfState())
        return;
    QZ2D::CLayerBase* panel = GetPanel();
    if (!panel)
        return;
    panel->SetClipVisible("megamix_usr", m_megamix);
    for (int position = 0; position < kSlots; ++position) {
        // Number, colour and empty marks follow the mapping, but the base picture goes by plain
        // order. In megamix, position 1 puts its number picture on clip 3, while its base picture
        // goes on clip 2.
        const int number = SlotIndexFor(position, m_megamix) + 1;
        const bool idle = IsIdlePosition(position);
        panel->SetClipTexture(SlotClip(number, "number_usr"), kNumberPictures[position]);
        panel->SetClipVisible(SlotClip(number, "number_usr"), !idle);
        panel->SetClipTexture(SlotClip(position + 1, "base_usr"), position < 2 ? "6_lm_player_01a" : "6_lm_player_01b");
        panel->SetClipVisible(SlotClip(number, "color_usr"), !idle);
        panel->SetClipVisible(SlotClip(number, "none_usr"), idle);
        // The first position is left out of the search animation, as are idle positions.
        if (position > 0 && !idle)
            JumpTo(panel, SlotClip(number), "search_in");
    }
}

void CMatchingComponent::StateFuncComplete() {
    QZ2D::CLayerBase* panel = GetPanel();
    if (!panel)
        return;
    if (m_runner.IsFirstFrameOfState()) {
        panel->SetFrameLabel("friend_comp", false, true);
        panel->Play(true);
        for (int position = 0; position < kSlots; ++position) {
            const std::string clip = SlotClip(SlotIndexFor(position, m_megamix) + 1);
            const QZ2D::CMovieClip* slot = panel->GetMovieClip(clip);
            // Positions in use whose clip has passed search_in are switched to not_in; idle
            // positions keep their look.
            if (!IsIdlePosition(position) && slot && slot->IsPastLabel("search_in"))
                JumpTo(panel, clip, "not_in");
        }
    }
    // Tested in every frame, so the panel is held once its completion animation has reached the
    // end label.
    if (panel->IsPastLabel("friend_comp_end"))
        panel->RootClip().Pause(false);
}

void CMatchingComponent::StateFuncOut() {
    QZ2D::CLayerBase* panel = GetPanel();
    QZ2D::CLayerBase* window = m_layers.GetLayer(1);
    if (m_runner.IsFirstFrameOfState()) {
        // A layer still at frame 0 was never started, so no closing animation is played for it.
        if (panel && panel->RootClip().GetCurrentFrame() != 0) {
            panel->SetFrameLabel("friend_out", false, true);
            panel->Play(true);
        }
        if (window && window->RootClip().GetCurrentFrame() != 0 && !window->IsPastLabel("out")) {
            window->SetFrameLabel("out", true, true);
            window->Play(true);
        }
    }
    // A visible panel decides when the closing is over; without one the window does. Going idle
    // afterwards lets StartShow be accepted again.
    const bool done =
        panel && panel->IsShown() ? panel->IsPastLabel("friend_out_end") : ui::HasLayerReached(window, "out_end");
    if (done) {
        m_layers.Stop();
        m_runner.ChangeState(&CMatchingComponent::StateFuncIdle);
    }
}
