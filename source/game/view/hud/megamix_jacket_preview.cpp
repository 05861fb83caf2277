/*
 * Moves chosen pieces through two slots, current and next, with panels borrowed from a pool.
 * Request fills the current slot or, if that is taken, the next one, and puts further choices into
 * m_pending. Step shifts everything one place: the current panel starts leaving and returns to the
 * pool, the next one slides in and becomes current, and one pending choice is served. Each panel
 * is a small state machine whose state picks a frame label and a drawing priority. Update must
 * keep running between steps, as it refreshes the jackets and levels and holds finished panels
 * still.
 */
#include "game/view/hud/megamix_jacket_preview.h"

#include "qz2d/layers/layer_utility.h"
#include "qz2d/types.h"

namespace Game::Hud {
namespace {

using State = HudMegamixJacketPreview::MusicPreviewPanel::State;

// Two panels at most are out of the pool, as current and next, so the other three can finish their
// way out there.
constexpr std::size_t kPanelCount = 5;
constexpr QZ2D::PointF kGlowPosition{540, 960};

struct StatePlay {
    const char* label;
    // Index into m_priorities: 0 front, 1 middle, 2 back.
    int priority;  ///< Of the three.
};

// Indexed by the value of State, so the order must follow that enum. A panel sliding to the centre
// is in front, one resting there in the middle, and one waiting or leaving at the back.
constexpr StatePlay kStatePlays[] = {{"center_out_end", 2}, {"jk_in_right", 2},    {"right_to_center", 0},
                                     {"jk_in_left", 2},     {"left_to_center", 0}, {"center_loop", 1},
                                     {"center_out", 2}};

SharedLayer MakeGlow(std::string_view symbol, QZ2D::Priority priority, bool mirrored) {
    SharedLayer glow = Field::MakeLayer(kMegamixPackage, symbol, priority);
    // The negative x scale flips the glow, so one symbol serves both sides from the same position.
    if (mirrored)
        glow->SetScale(-1.0f, 1.0f);
    glow->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
    glow->SetPositionF(kGlowPosition.x, kGlowPosition.y);
    // Rate 0 holds the glow still until Step rewinds it and sets the rate to 1.
    glow->SetPlayRate(0.0f);
    glow->Play(true);
    return glow;
}

}  // namespace

HudMegamixJacketPreview::MusicPreviewPanel::MusicPreviewPanel(std::uint32_t front, std::uint32_t middle,
                                                              std::uint32_t back)
    : m_layer(Field::MakeLayer(kMegamixPackage, "mm_jaket_now", back)), m_priorities{front, middle, back} {
    m_layer->SetVisibleOfClipsNamed("mm_jk_twd_usr", false);
    GraphicUtility::SetClipSymbol(m_layer.get(), "sel_hidari_usr", kMegamixPackage, "tex_select_your");
    GraphicUtility::SetClipSymbol(m_layer.get(), "sel_migi_usr", kMegamixPackage, "sel_rival");
    m_layer->SetVisibleOfClipsNamed("sel_hidari_usr", false);
    m_layer->SetVisibleOfClipsNamed("sel_migi_usr", false);
    GraphicUtility::SetClipSymbol(m_layer.get(), "level_usr", assets::kLevelPlatePackage, "level_small");
    // The number is bound with the front priority, and SetState later changes the priority of the
    // layer alone.
    BindText(m_level, *m_layer, "level_usr/num_usr", front, {0, -3});
    SetMegamixLevelText(m_level, 0);
    m_layer->SetEffectFilter(QZ2D::kSmoothFilter);
    // Comes last, as it needs both the layer and m_priorities.
    SetState(State::Out);
}

void HudMegamixJacketPreview::MusicPreviewPanel::SetState(State state) {
    const auto index = static_cast<std::size_t>(state);
    // A value beyond the table falls back to the entry of Out.
    const StatePlay play = index < std::size(kStatePlays) ? kStatePlays[index] : kStatePlays[0];
    m_layer->Play(true);
    m_layer->SetFrameLabel(play.label, false, state != State::Out);
    m_layer->SetPriority(m_priorities[play.priority]);
    // The chooser's mark moves with its panel: sel_migi_usr comes in with a slide from the right,
    // sel_hidari_usr with one from the left. On leaving both get "out", so the side need not be
    // remembered.
    if (state == State::RightToCenter)
        PlayClipFrom(*m_layer, "sel_migi_usr", "in");
    else if (state == State::LeftToCenter)
        PlayClipFrom(*m_layer, "sel_hidari_usr", "in");
    else if (state == State::Leaving)
        for (const char* clip : {"sel_migi_usr", "sel_hidari_usr"})
            PlayClipFrom(*m_layer, clip, "out");
    m_state = state;
}

// One turn further: a waiting panel starts its slide, and a panel sliding or resting at the centre
// starts to leave. Out and Leaving stay as they are; only SetState brings a panel back from them.
void HudMegamixJacketPreview::MusicPreviewPanel::Advance() {
    switch (m_state) {
        case State::InRight: SetState(State::RightToCenter); break;
        case State::InLeft: SetState(State::LeftToCenter); break;
        case State::RightToCenter:
        case State::LeftToCenter:
        case State::Center: SetState(State::Leaving); break;
        default: break;
    }
}

void HudMegamixJacketPreview::MusicPreviewPanel::Update() {
    // Pins a panel that has finished leaving to center_out_end, or it would run on into the entry
    // from the left. The frame of jk_in_left itself is exempt, because a panel in InLeft starts
    // there.
    if (m_layer->IsBetweenLabels("center_out_end", "jk_in_left") && !m_layer->IsAtLabel("jk_in_left"))
        m_layer->SetFrameLabel("center_out_end", false, false);
    if (m_jacket)
        m_jacket();
    m_level.Update();
    // The panel's own glow clips are hidden and stopped on every update; the glow seen during a
    // slide comes from the separate layers that Step starts.
    for (const char* glow : {"glow_r_usr", "glow_l_usr"}) {
        m_layer->SetVisibleOfClipsNamed(glow, false);
        if (const QZ2D::CMovieClip* clip = m_layer->GetMovieClip(glow))
            QZ2D::CMovieClip::StopAll(clip->Id());
    }
}

void HudMegamixJacketPreview::MusicPreviewPanel::SetMusic(MegamixMusicKey key) {
    ShowMegamixLevel(*m_layer, "level_usr/level_usr", m_level, key);
    // Replaces the source left from the panel's previous piece; the new jacket reaches the clip at
    // the next Update.
    m_jacket = MakeJacketSource(m_layer, key, "mm_jk_now_usr");
}

void HudMegamixJacketPreview::MusicPreviewPanel::SetChooser(std::uint32_t user, std::uint32_t frame) {
    for (const char* clip : {"mm_select_usr", "select_user_usr"})
        m_layer->SetVisibleOfClipsNamed(clip, user != 0);
    // Both side marks must be hidden here, since a panel from the pool may still show one from its
    // last use.
    if (user == 0) {
        m_layer->SetVisibleOfClipsNamed("sel_migi_usr", false);
        m_layer->SetVisibleOfClipsNamed("sel_hidari_usr", false);
        return;
    }
    m_layer->SetClipTexture("mm_select_usr", frame == 1 ? "frame_jaket_lyour" : "frame_jaket_lrival");
    m_layer->SetClipTexture("select_user_usr", user == 1 ? "text_yoursel" : "text_rivalsel");
    const char* shown = user == 1 ? "sel_hidari_usr" : "sel_migi_usr";
    m_layer->SetVisibleOfClipsNamed(user == 1 ? "sel_migi_usr" : "sel_hidari_usr", false);
    m_layer->SetVisibleOfClipsNamed(shown, true);
    // Rewinds the mark, which may have stopped in its "out" motion; SetState plays its "in" when
    // the slide begins.
    m_layer->SetClipFrame(shown, 0, false);
}

HudMegamixJacketPreview::HudMegamixJacketPreview(std::uint32_t ownId, std::uint32_t mySide, std::uint32_t front,
                                                 std::uint32_t middle, std::uint32_t back)
    : m_ownId(ownId) {
    for (std::size_t i = 0; i < kPanelCount; ++i)
        m_pool.push_back(std::make_shared<MusicPreviewPanel>(front, middle, back));
    const bool red = mySide == kRedSide;
    // Own picks enter from the left, so that glow has the own side's colour and the right one the
    // other colour.
    m_glowFromLeft = MakeGlow(red ? "glowmotion_red" : "glowmotion_blue", front, true);
    m_glowFromRight = MakeGlow(red ? "glowmotion_blue" : "glowmotion_red", front, false);
}

void HudMegamixJacketPreview::Update() {
    // The pool is updated as well, because a panel goes back to it at the moment it starts to
    // leave and still has to play that motion.
    for (const Panel& panel : m_pool)
        panel->Update();
    for (const Panel& panel : {m_current, m_next}) {
        if (panel)
            panel->Update();
    }
}

void HudMegamixJacketPreview::Draw() {
    for (const Panel& panel : {m_current, m_next}) {
        if (panel)
            panel->Draw();
    }
}

void HudMegamixJacketPreview::Request(std::uint32_t chooser, MegamixMusicKey key) {
    // Choices keep their order: with five panels the pool does not run dry, so something waits in
    // m_pending only while both slots are taken, and a new request then queues behind it.
    if (m_pool.empty() || (m_current && m_next)) {
        m_pending.emplace_back(chooser, key);
        return;
    }
    Panel panel = m_pool.front();
    m_pool.pop_front();
    panel->SetMusic(key);
    // With nothing to replace, the piece appears at the centre at once, without a slide, a glow or
    // a chooser.
    if (!m_current) {
        panel->SetState(State::Center);
        panel->SetChooser(0, 0);
        m_current = panel;
        return;
    }
    if (chooser != kNobody) {
        const bool own = chooser == m_ownId;
        panel->SetState(own ? State::InLeft : State::InRight);
        panel->SetChooser(own ? 1 : 2, chooser == 0 ? 1 : 2);
    } else {
        // Without a chooser the piece enters from the side opposite to the current one's entry:
        // after RightToCenter it takes InLeft. After LeftToCenter or Center it takes InRight.
        const State current = m_current->GetState();
        panel->SetState(current == State::InRight || current == State::RightToCenter ? State::InLeft : State::InRight);
        panel->SetChooser(0, 0);
    }
    // The panel waits at its side until the next Step starts the slide.
    m_next = panel;
}

void HudMegamixJacketPreview::Step() {
    if (m_current) {
        m_current->Advance();
        // Returned at the back of the pool while Request takes from the front, so the panel that
        // has just left is the last to be reused.
        if (m_current->GetState() >= State::Leaving)
            m_pool.push_back(std::exchange(m_current, nullptr));
        // Example: with A at Center, B in InRight and C pending, A goes to Leaving and into the
        // pool, B goes to RightToCenter with the right glow and becomes current, and C then
        // becomes next.
        if (m_next) {
            m_next->Advance();
            if (m_next->GetState() == State::RightToCenter || m_next->GetState() == State::LeftToCenter) {
                QZ2D::CLayer& glow = *(m_next->GetState() == State::RightToCenter ? m_glowFromRight : m_glowFromLeft);
                glow.SetFrame(0, false, true);
                glow.SetPlayRate(1.0f);
                glow.Play(true);
            }
            m_current = std::exchange(m_next, nullptr);
        }
    }
    if (!m_pending.empty()) {
        // Copied out before pop_front, which destroys the queue's element.
        const auto [chooser, key] = m_pending.front();
        m_pending.pop_front();
        // The next slot is empty by now, so the request finds a place and is not queued again.
        Request(chooser, key);
    }
}

}  // namespace Game::Hud
