/*
 * Draws the rating on the owner's clip and animates its rise to a new one. Create stores the
 * layer, path and style, and Refresh builds the resting look from shownValue. SetValue sorts the
 * change with GetChangeKind, creates the effect layers and hands over to a state of m_runner,
 * which advances only while the owner calls Update. The states follow the frame labels of effect
 * layer 0 and meet in StateWaitVoice, which sets m_finished.
 */
#include "ui/profile/kelvance_component.h"

#include <string>

#include "assets/sound/sound_control.h"
#include "gamedata/progress/kelvance.h"
#include "gamedata/switches/event_params.h"
#include "platform/math/random.h"
#include "platform/text/format.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "ui/component/menu_component.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"

namespace {

using ChangeKind = CKelvanceComponent::ChangeKind;

constexpr int kClassCount = 10;
constexpr int kStarsPerClass = 4;
// Star 24 opens class 6, since 24 / 4 = 6, so classes 0 to 5 have silver stars.
constexpr int kFirstGoldStar = 24;
constexpr std::uint32_t kLongestVoiceWaitMs = 5000;
constexpr std::uint32_t kLongestPauseMs = 10000;
constexpr std::uint32_t kFramesPerScouterDraw = 4;
constexpr int kLargestScouterValue = 99999;
constexpr char kRatingFigures[] = "0123456789.";

// The tags open the rating's text and also go into FiguresIn, so a change of font or size here
// reaches the prepared glyphs too. The lift is the text's vertical offset.
struct StyleLook {
    const char* symbol;
    const char* tags;
    float lift;
    std::uint32_t align;
};
/// By style.
constexpr StyleLook kLooks[] = {
    {"force_playdate_s", "[f:11][c:FFFFFF][sz:20]", -5, TextAlign::kLeft},
    {"force_playdate_m", "[f:11][c:FFFFFF][sz:26]", -7, TextAlign::kLeft},
    {"force_playdate_shingle", "[f:11][c:e9d0ff][sz:22]", -4, TextAlign::kCenter},
};

// The symbol becomes effect layer 0 and the background layer 1.
struct Effect {
    const char* symbol;
    const char* background;
    int sound;
    int voice;
};

// None has no row and would give index -1, so callers pass only Rise, StarUp or ClassUp.
const Effect& EffectOf(ChangeKind kind) {
    static constexpr Effect kEffects[] = {{"force_vudo", "force_plusbg", 185, 11},
                                          {"force_level_up", "force_level_upbg", 184, 12},
                                          {"class_up", "", 183, 13}};
    return kEffects[static_cast<int>(kind) - 1];
}

// Stars are numbered on through the classes: star 27 belongs to class 27 / 4 = 6 and is its star
// 27 % 4 + 1 = 4.
int StarOf(int value) {
    return static_cast<int>(GetKelvanceLevel(static_cast<std::uint32_t>(value)));
}

int ClassOf(int value) {
    return StarOf(value) / kStarsPerClass;
}

/// Every figure that a rating of the style may show.
std::string FiguresIn(CKelvanceComponent::Style style) {
    // The tags come first because the font and size they set decide which glyphs are needed.
    return std::string(kLooks[static_cast<int>(style)].tags).append(kRatingFigures);
}

// Padding the remainder to three digits keeps its zeros: 15060 gives 15.060 and 60 gives 0.060.
// The value must not be negative, as the remainder would then bring a minus sign of its own after
// the point.
void WriteRating(CKazariFont& text, const char* tags, int value) {
    text.SetTextF("%s%d.%03d", tags, value / 1000, value % 1000);
}

void Speak(ChangeKind kind) {
    CtrlSound::GetInstance().GetVoicePlayer().PlayNow(assets::VoiceCategory::vo001_09_comp, EffectOf(kind).voice);
}

enum class ClassUpStep { Begin, Count, NewClass };

}  // namespace

// Names count from 1, so class 0 gives em6_01_i_orb and class 9 gives em6_10_i_orb.
std::string GetKelvanceClassEmblemName(int kelvanceClass) {
    return kelvanceClass >= 0 && kelvanceClass < kClassCount ? FormatString("em6_%02d_i_orb", kelvanceClass + 1) : "";
}

std::string GetKelvanceStarName(int starIndex) {
    if (starIndex < 0 || starIndex >= kClassCount * kStarsPerClass)
        return {};
    // Star 23 gives star_silver_4 and star 24 gives star_gold_1.
    return FormatString("star_%s_%d", starIndex < kFirstGoldStar ? "silver" : "gold", starIndex % kStarsPerClass + 1);
}

void CKelvanceComponent::PrepareGlyphs(Style style) {
    FontEx::GetDefaultFont().PrepareGlyphs(FiguresIn(style));
}

void CKelvanceComponent::LayOutFigures(Style style) {
    FontEx::GetDefaultFont().LayoutText(FiguresIn(style));
}

// The class is tested first because a new class also brings a higher star: from star 3 to 4 is
// ClassUp, from 4 to 5 StarUp. A rating that falls gives None, like one that stays.
ChangeKind CKelvanceComponent::GetChangeKind(int oldValue, int newValue) {
    if (ClassOf(oldValue) < ClassOf(newValue))
        return ChangeKind::ClassUp;
    if (StarOf(oldValue) < StarOf(newValue))
        return ChangeKind::StarUp;
    return oldValue < newValue ? ChangeKind::Rise : ChangeKind::None;
}

void CKelvanceComponent::Create(QZ2D::CLayerBase* layer, std::string_view clipPath, QZ2D::Priority textPriority,
                                Style style, int value) {
    m_runner.Start(this, &CKelvanceComponent::StateIdle);
    shownValue = value;
    m_layer = layer;
    m_clipPath = clipPath;
    m_style = style;
    m_valueText.SetupOnClip(nullptr, m_clipPath + "/force_num_usr", textPriority);
    // This clip and the scouter's are looked up on the effect layer, so both texts have no layer
    // until StartRise or StateClassUp attaches them.
    m_riseText.SetupOnClip(nullptr, "scouter_add_usr", m_effectPriority);
    m_riseText.SetAlign(TextAlign::kRight);
    m_riseText.SetOffset(-2, 0);
    m_scouterText.SetupOnClip(nullptr, "crass_up_scouter_usr/scouter_usr", m_effectPriority, {}, vem::kWhite, true);
    Refresh();
}

void CKelvanceComponent::Release() {
    // The texts let go of their layers before the effect layers are released.
    m_valueText = m_riseText = m_scouterText = {};
    m_effectLayers.Release();
    m_layer = nullptr;
}

void CKelvanceComponent::Refresh() {
    // The switch is read only here. SetValue goes by the stored answer, so a later change of the
    // switch counts from the next Refresh.
    m_enabled = IsEventEnabled(EventSwitchId::KELVANCE_ENABLE);
    GraphicUtility::SetClipVisible(m_layer, m_clipPath, m_enabled);
    m_valueText.SetLayer(m_enabled ? m_layer : nullptr);
    m_valueText.SetVisible(m_enabled);
    // Either text may still be attached to an effect layer, so both are detached before those
    // layers are released.
    for (CKazariFont* text : {&m_riseText, &m_scouterText}) {
        text->SetLayer(nullptr);
        text->SetText({});
    }
    m_effectLayers.Release();
    if (!m_enabled)
        return;

    const StyleLook& look = kLooks[static_cast<int>(m_style)];
    GraphicUtility::SetClipSymbol(m_layer, m_clipPath, WidgetPackage::kKelvance, look.symbol);
    ShowEmblem(shownValue);
    // Only the Medium style shows the class as a picture as well; class 6 uses font_force_07.
    if (m_style == Style::Medium)
        ui::SetLayerClipTexture(m_layer, m_clipPath + "/force_classfont_usr",
                                FormatString("font_force_%02d", ClassOf(shownValue) + 1));
    m_valueText.SetOffset(0, look.lift);
    m_valueText.SetAlign(look.align);
    WriteRating(m_valueText, look.tags, shownValue);
}

// Leaves shownValue at the old rating, because StartRise needs it for the difference and
// StateClassUp for the old emblem.
void CKelvanceComponent::SetValue(int newValue, QZ2D::Priority effectPriority) {
    m_newValue = newValue;
    // Must be stored before CreateEffectLayers, which creates the layers at this priority.
    m_effectPriority = effectPriority;
    m_started = true;
    m_riseText.SetPriority(effectPriority);
    m_scouterText.SetPriority(effectPriority);
    const ChangeKind kind = m_enabled ? GetChangeKind(shownValue, newValue) : ChangeKind::None;
    // A rating that is switched off, unchanged or lower has nothing to play, so it finishes at
    // once and an owner waiting for IsFinished is not held up.
    if (kind == ChangeKind::None) {
        m_finished = true;
    } else if (!CreateEffectLayers(kind)) {
        // Without effect layers there are no labels for the states to wait for, so the new rating
        // appears directly.
        ShowEmblem(newValue);
        ShowNewValue();
        m_finished = true;
    } else {
        m_runner.ChangeState(kind == ChangeKind::Rise     ? &CKelvanceComponent::StateRise
                             : kind == ChangeKind::StarUp ? &CKelvanceComponent::StateStarUp
                                                          : &CKelvanceComponent::StateClassUp);
    }
}

void CKelvanceComponent::Update() {
    // The state runs first, so that a text it writes is updated in the same frame.
    m_runner.Update();
    for (CKazariFont* text : {&m_valueText, &m_riseText, &m_scouterText})
        text->Update();
}

void CKelvanceComponent::Draw() {
    for (CKazariFont* text : {&m_valueText, &m_riseText, &m_scouterText})
        text->Draw();
}

void CKelvanceComponent::StateRise() {
    if (m_runner.IsFirstFrameOfState())
        StartRise(ChangeKind::Rise);
    // The old figure stays on the owner's clip until the effect reaches its loop.
    if (HasEffectReached("loop")) {
        ShowNewValue();
        m_runner.ChangeState(&CKelvanceComponent::StateWaitVoice);
    }
}

// Approach lets the effect play up to up_in. The step change then returns, so the star is swapped
// on the next Update, once, on the first frame of NewStar.
void CKelvanceComponent::StateStarUp() {
    enum class Step { Approach, NewStar };
    if (m_runner.IsFirstFrameOfState())
        StartRise(ChangeKind::StarUp);
    if (m_runner.GetStep<Step>() == Step::Approach) {
        if (HasEffectReached("up_in"))
            m_runner.ChangeStep(Step::NewStar);
        return;
    }
    if (m_runner.IsFirstFrameOfStep())
        ShowStarStep();
    if (HasEffectReached("loop"))
        m_runner.ChangeState(&CKelvanceComponent::StateWaitVoice);
}

void CKelvanceComponent::StateClassUp() {
    QZ2D::CLayerBase* effect = m_effectLayers.GetLayer(0);
    // Runs once, as it moves on to Count itself. Both emblems are set here, the old one from
    // shownValue and the new one from m_newValue.
    if (m_runner.GetStep<ClassUpStep>() == ClassUpStep::Begin) {
        GraphicUtility::StartLayer(effect);
        ui::SetLayerClipTexture(effect, "emblem_befor_usr", GetKelvanceClassEmblemName(ClassOf(shownValue)));
        ui::SetLayerClipTexture(effect, "emblem_after_usr", GetKelvanceClassEmblemName(ClassOf(m_newValue)));
        CtrlSound::Play(Sound::Bank::System, EffectOf(ChangeKind::ClassUp).sound);
        m_scouterText.SetLayer(effect);
        m_runner.ChangeStep(ClassUpStep::Count);
        return;
    }
    if (m_runner.GetStep<ClassUpStep>() == ClassUpStep::Count)
        return CountUp();

    if (m_runner.IsFirstFrameOfStep())
        Speak(ChangeKind::ClassUp);
    // The exit is tested before the wait, so once it plays, another press of start cannot begin it
    // again.
    if (HasEffectReached("out")) {
        ShowEmblem(m_newValue);
        ShowNewValue();
        m_runner.ChangeState(&CKelvanceComponent::StateWaitVoice);
    } else if (HasEffectReached("wait") && (IsStartTriggered() || m_runner.GetMsInStep() >= kLongestPauseMs)) {
        // Follows the start button or ten seconds counted from the beginning of NewClass, so the
        // effect ends even when nobody presses anything.
        ui::PlayLayerFrom(effect, "out", false);
    }
}

// Lets the voice finish before the change counts as done, but for five seconds at most, so a voice
// that stays active cannot hold up the owner.
void CKelvanceComponent::StateWaitVoice() {
    if (m_runner.GetMsInState() < kLongestVoiceWaitMs && CtrlSound::GetInstance().GetVoicePlayer().IsActive())
        return;
    m_finished = true;
    m_runner.ChangeState(&CKelvanceComponent::StateIdle);
}

// The order of the rows is the index for GetLayer: 0 is the effect whose labels the states read, 1
// its background. Both are created hidden, until a state starts them.
bool CKelvanceComponent::CreateEffectLayers(ChangeKind kind) {
    const CLayerSet::Row rows[] = {
        {.package = WidgetPackage::kKelvance, .symbol = EffectOf(kind).symbol, .visible = false},
        {.package = WidgetPackage::kKelvance,
         .symbol = EffectOf(kind).background,
         .priorityOffset = 1,
         .visible = false},
    };
    return m_effectLayers.Create(rows, m_effectPriority);
}

void CKelvanceComponent::StartRise(ChangeKind kind) {
    QZ2D::CLayerBase* effect = m_effectLayers.GetLayer(0);
    if (!effect)
        return;
    GraphicUtility::StartLayer(m_effectLayers.GetLayer(1));
    GraphicUtility::PlaceLayerAtLayerClip(effect, m_layer, m_clipPath, false);
    m_riseText.SetLayer(effect);
    // Shows the difference alone: from 15250 to 15310 the text reads 0.060. GetChangeKind lets
    // only rises through, so it is above zero.
    WriteRating(m_riseText, "[f:6][c:FFFFFF][sz:15]", m_newValue - shownValue);
    effect->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
    GraphicUtility::StartLayer(effect);
    CtrlSound::Play(Sound::Bank::System, EffectOf(kind).sound);
    Speak(kind);
}

// Shows random figures up to 99.999 until the effect reaches 100per. A new one is drawn every
// fourth frame, and the last one stays in between.
void CKelvanceComponent::CountUp() {
    if (HasEffectReached("100per")) {
        m_scouterValue = m_newValue;
        m_runner.ChangeStep(ClassUpStep::NewClass);
    } else if (m_runner.GetFramesInState() % kFramesPerScouterDraw == 0) {
        m_scouterValue = GetRandomEngine().Between(0, kLargestScouterValue);
    }
    // Also runs in the call that moves on to NewClass, so the real rating replaces the last random
    // figure at once.
    WriteRating(m_scouterText, "[f:6][sz:29][c:ffffff:fac52e:feffa8:fdff51]", m_scouterValue);
}

void CKelvanceComponent::ShowStarStep() {
    const int star = StarOf(m_newValue);
    ShowEmblem(m_newValue);
    GraphicUtility::SetClipSymbol(m_layer, IconPath("/force_star_up_usr"), WidgetPackage::kKelvance,
                                  GetKelvanceStarName(star));
    ShowNewValue();
    // A star rise within one class ends on its star 2, 3 or 4. For star 26, lit is 26 % 4 + 1 = 3,
    // so flashes 2 and 4 are hidden and only the third remains.
    const int lit = star % kStarsPerClass + 1;
    for (int flash = 2; lit > 1 && flash <= kStarsPerClass; ++flash)
        if (flash != lit)
            GraphicUtility::SetClipVisible(m_layer, IconPath(FormatString("/flash_up%d_usr", flash)), false);
    GraphicUtility::SetClipFrameLabel(m_layer, IconPath(""), "star_up", false, true);
}

// Sets star and class together, so the two cannot disagree: star 27 gives star_gold_4 with
// em6_s07_i_orb.
void CKelvanceComponent::ShowEmblem(int value) {
    GraphicUtility::SetClipSymbol(m_layer, IconPath("/force_star_usr"), WidgetPackage::kKelvance,
                                  GetKelvanceStarName(StarOf(value)));
    ui::SetLayerClipTexture(m_layer, IconPath("/force_icon_s_usr"),
                            FormatString("em6_s%02d_i_orb", ClassOf(value) + 1));
}

void CKelvanceComponent::ShowNewValue() {
    WriteRating(m_valueText, kLooks[static_cast<int>(Style::Small)].tags, m_newValue);
}

bool CKelvanceComponent::HasEffectReached(std::string_view label) const {
    return ui::HasLayerReached(m_effectLayers.GetLayer(0), label);
}

std::string CKelvanceComponent::IconPath(std::string_view child) const {
    return m_clipPath + "/force_icon_usr" + std::string(child);
}
