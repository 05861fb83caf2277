/*
 * Plays the scene in which a prism-break gauge fills from its earlier value to its new one, as a
 * state machine: intro, wait for a knob, fill, then either the completion sequence or a shorter
 * middle ending. Prepare has to run before Initialize and Start, because both compare the target
 * with the maximum it sets. Update runs the state first and then draws the bar and the percentages
 * from the same current value that the fill advances. Both endings meet in the finish state, which
 * raises the done flag; without layers, Start settles the result at once.
 */
#include "scene/station/prism_break/station_prism_break.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/pictures/jacket_loader.h"
#include "assets/sound/sound_control.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/player/player_settings.h"
#include "io/input.h"
#include "io/lamps.h"
#include "io/led/zones.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/types.h"
#include "scene/station/station_assets.h"
#include "sound/ctrl_sound.h"
#include "ui/component/menu_input.h"
#include "ui/transition/shutter.h"

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;

namespace {

// Indexes the symbols, the priority offsets and the nested parts alike, so a new layer needs its
// entry at the same place in both tables.
enum Layer {
    Attention = 0,
    Main = 1,
    Status = 2,
    GaugeAnime = 3,
    GaugeSet = 4,
    GaugeTop = 5,
    GaugeBar = 6,
    GaugeWater = 7,
    Orlena = 8,
    OrlenaFront = 9,
    OrlenaHair = 10,
    Background = 11,
    Last = 12,
    LastOut = 13,
    WhiteOut = 14,
};

// One symbol is listed twice, which makes two separate layers of it; the poses are therefore set
// on both.
constexpr const char* kSymbols[CStationPrismBreak::kLayers] = {
    "attention", "main",   "status",           "gauge_anime", "gauge_set", "gauge_top", "gauge_bar", "gauge_water",
    "orlena",    "orlena", "orlena_hair_back", "bg",          "last",      "last_out",  "white_out"};
// Added to the priority given to Initialize. LastOut alone goes below that base.
constexpr int kOffsets[CStationPrismBreak::kLayers] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, -1, 0};

struct Nesting {
    int part;
    const char* clip;
    int parent;
};
// Hangs a layer into a clip of its parent. Layers that are not named as a part here stay on their
// own, such as Main and WhiteOut.
constexpr Nesting kNestings[] = {
    {Status, "status_usr", Main},
    {GaugeAnime, "gauge_anime_usr", Main},
    {GaugeSet, "gauge_set_usr", GaugeAnime},
    {GaugeTop, "gauge_top_usr", GaugeSet},
    {GaugeBar, "gauge_bar_usr", GaugeSet},
    {GaugeWater, "gauge_water_usr", GaugeSet},
    {Orlena, "orlena_vudo_usr", Main},
    {OrlenaFront, "orlena_usr", Main},
    {OrlenaHair, "orlena_hair_usr", Main},
    {Background, "bg_usr", Main},
};

constexpr const char* kCharacters[] = {"pb_chara_00", "pb_chara_01", "pb_chara_02", "pb_chara_03",
                                       "pb_chara_04", "pb_chara_05", "pb_chara_06", "pb_chara_07",
                                       "pb_chara_08", "pb_chara_09", "pb_chara_10"};
constexpr QZ2D::Priority kShutterPriority = 23;
constexpr int kGaugeBarStart = 10;
constexpr int kGaugeBarMargin = 30;
constexpr std::uint32_t kFillFrames = 220;
constexpr std::uint32_t kMostStep = 10000;
constexpr double kBeatsPerMs = 0.00245;
constexpr float kPulseDecay = 0.7f;
constexpr float kPulseShare = 0.6f;
constexpr float kPulseBase = 0.4f;
constexpr float kFillShare = 0.7f;
constexpr int kLedRed = 127;
constexpr int kLedGreen = 96;
constexpr int kMiddleSlowFrames = 120;
constexpr int kCharts = 5;
constexpr int kHighestLevel = 19;

constexpr ui::SoundCue kIntroSound{Sound::Bank::System, 64};
constexpr ui::SoundCue kFillLoop{Sound::Bank::System, 78};
constexpr ui::SoundCue kFillSound{Sound::Bank::System, 115};
constexpr ui::SoundCue kCompleteFill{Sound::Bank::System, 114};
constexpr ui::SoundCue kWhiteOutSound{Sound::Bank::System, 89};
constexpr ui::SoundCue kFadeSound{Sound::Bank::System, 119};

struct Cue {
    std::uint32_t frame;
    int sounds[2];
};
// By frames since the completion state began; a 0 stands for no sound, so just frame 288 plays
// two.
constexpr Cue kCues[] = {{60, {120, 0}},  {120, {118, 0}},  {215, {95, 0}},
                         {220, {108, 0}}, {288, {103, 67}}, {310, {111, 0}}};
constexpr std::uint32_t kCueStart = 1;
constexpr std::uint32_t kCueStopLoop = 215;
constexpr std::uint32_t kCuePreview = 310;
constexpr std::uint32_t kCueMusicBack = 790;
constexpr ui::SoundCue kCueStartSound{Sound::Bank::System, 122};

struct PulseState {
    int beat = -1;
    float level = 0;
};

// One state for the whole program: the last beat and its level outlive a single run of the scene.
PulseState& GetPulseState() {
    static PulseState state;
    return state;
}

void Stop(const ui::SoundCue& cue) {
    CtrlSound::Stop(cue.bank, cue.index);
}

// The level is put back to full first, since an earlier cue may have faded this music down, and
// the fade then starts from there. A preview that may be running fades with it.
void FadeOutPrismBreakMusic() {
    kFadeSound.Play();
    CtrlSound::SetLevel(Sound::Bank::MenuMusic, station::kPrismBreakMusic, 1.0f);
    CtrlSound::FadeDown(Sound::Bank::MenuMusic, station::kPrismBreakMusic);
    CtrlSound::FadeDown(Sound::Bank::Preview, 0);
}

QZ2D::CLayerBase* Layer(const CLayerSet& layers, int index) {
    return layers.GetLayer(index);
}

void PlayVisible(QZ2D::CLayerBase* layer) {
    if (layer) {
        layer->SetPlayRate(1);
        layer->Play(true);
    }
}

void JumpAndPlay(QZ2D::CLayerBase* layer, std::string_view label) {
    if (layer) {
        layer->SetFrameLabel(label, true, true);
        layer->SetPlayRate(1);
        layer->Play(true);
    }
}

// Two digit clips show 0 to 99, so 5 becomes 0 and 5, and 47 becomes 4 and 7. A full 100 has a
// clip of its own where withHundred is set; elsewhere the clamp shows it as 99.
void ShowPercent(QZ2D::CLayerBase* layer, int percent, bool withHundred) {
    if (!layer)
        return;
    const bool full = withHundred && percent >= 100;
    if (withHundred)
        layer->SetClipVisible("parcent100_usr", full);
    if (full)
        layer->SetClipTexture("parcent100_usr", "parcent_100");
    layer->SetClipVisible("parcent00_usr", !full);
    layer->SetClipVisible("parcent01_usr", !full);
    if (!full) {
        const int shown = std::clamp(percent, 0, 99);
        layer->SetClipTexture("parcent00_usr", "parcent_" + std::to_string(shown / 10));
        layer->SetClipTexture("parcent01_usr", "parcent_" + std::to_string(shown % 10));
    }
}

}  // namespace

namespace station {

// Scales red and green together, with no blue: a level of 0.5 gives 63 and 48. The clamp lets
// callers pass levels above 1.
void SetPrismBreakLeds(float level) {
    const float v = std::clamp(level, 0.0f, 1.0f);
    IOUtility::SetAllLedColor(static_cast<int>(kLedRed * v), static_cast<int>(kLedGreen * v), 0);
}

// The beat number comes from the music's position, so the lights follow the sound and not the
// frame count: 1000 ms is 2.45 beats, hence beat 2. A new beat sets the level to 1, and further
// calls decay it to 0.7, then 0.49, so it is meant for one call per frame. With x at 1 the result
// moves between 1.0 and 0.4; with x at 0.5 a beat starts at 0.7.
void PulsePrismBreakLeds(float x) {
    PulseState& state = GetPulseState();
    const int beat =
        static_cast<int>(std::floor(CtrlSound::GetPositionMs(Sound::Bank::MenuMusic, kPrismBreakMusic) * kBeatsPerMs));
    if (beat != state.beat) {
        state.beat = beat;
        state.level = 1.0f;
    } else {
        state.level *= kPulseDecay;
    }
    SetPrismBreakLeds(state.level * x * kPulseShare + kPulseBase);
}

std::uint32_t LimitPrismBreakTarget(std::uint32_t target, std::uint32_t maximum) {
    return std::min(target, maximum);
}

// Spreads the distance over about 220 frames: 44000 gives 200 a frame. The lower bound of 1 keeps
// short distances moving, so 100 takes 100 frames, and the upper bound makes very long ones last
// longer: 4400000 goes by 10000 in 440 frames. A target at or below the current value counts as
// distance 0.
std::uint32_t GetPrismBreakStep(std::uint32_t current, std::uint32_t target) {
    const std::uint32_t distance = target > current ? target - current : 0;
    return std::clamp<std::uint32_t>(distance / kFillFrames, 1, kMostStep);
}

}  // namespace station

CStationPrismBreak::CStationPrismBreak() {
    m_runner.Start(this, &CStationPrismBreak::StateIdle);
}

CStationPrismBreak::~CStationPrismBreak() {
    Release();
}

// Keeps current at or below target, and target at or below maximum, which the fill and its ending
// rely on. Without an event the scene still has a small distance to run, from 0 to 1, and no
// music.
void CStationPrismBreak::Prepare(const std::optional<gamedata::PrismBreakSummary>& event, std::uint32_t before,
                                 std::uint32_t after) {
    m_event = event;
    if (!event) {
        m_target = 1;
        m_maximum = kDefaultMaximum;
        m_current = 0;
        m_stageMusic = kNoMusic;
        return;
    }
    // A maximum of 0 or less becomes 1, so that it can be divided by.
    m_maximum = event->highestPoint > 0 ? static_cast<std::uint32_t>(event->highestPoint) : 1;
    // A reply above the maximum would overrun the bar and never complete the event.
    m_target = station::LimitPrismBreakTarget(after, m_maximum);
    // An earlier value above the new one is cut down to it, because the fill can only count
    // upwards.
    m_current = std::min(before, m_target);
    m_stageMusic = event->nextMusicId.value_or(kNoMusic);
}

bool CStationPrismBreak::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    ui::GetShutter().SetPriority(kShutterPriority);
    // The package is loaded before the rows that name it are turned into layers.
    GraphicUtility::LoadIfs(station::kBlasterPackage);
    CLayerSet::Row rows[kLayers];
    for (int i = 0; i < kLayers; ++i)
        rows[i] = {station::kBlasterPackage, kSymbols[i],
                   static_cast<QZ2D::Priority>(static_cast<int>(priority) + kOffsets[i]),
                   GraphicUtility::kCreateDefault, false};
    if (!m_layers.Create(rows, 0))
        return false;
    m_runner.Start(this, &CStationPrismBreak::StateIdle);
    m_layers.Stop();
    for (const Nesting& nesting : kNestings)
        m_parts[nesting.part].Attach(Layer(m_layers, nesting.parent), nesting.clip, Layer(m_layers, nesting.part));
    // The completion sequence hides these parts, so they are shown again for another run.
    for (const int part : {Orlena, OrlenaFront, OrlenaHair})
        m_parts[part].visible = true;
    // An event about to be completed requests a preview of its own later, so one still playing is
    // stopped here.
    if (m_target == m_maximum)
        CtrlSound::Stop(Sound::Bank::Preview, 0);
    m_thresholdsPassed = 0;
    m_done = false;
    return true;
}

// The parts let go of the layers they were attached to before the base class releases those
// layers.
void CStationPrismBreak::Release() {
    for (CULComposition& part : m_parts)
        part.Release();
    m_preview.StopNow();
    CLayeredComponent::Release();
}

// The order matters: the state may advance the current value, the display then reads it, and the
// parts pick up the result in the same frame.
void CStationPrismBreak::Update() {
    if (m_layers.GetCount() == 0)
        return;
    m_runner.Update();
    UpdateDisplay();
    for (CULComposition& part : m_parts)
        part.Update();
    for (const int layer : {OrlenaFront, Orlena, OrlenaHair, Last}) {
        if (QZ2D::CLayerBase* each = Layer(m_layers, layer))
            each->SetEffectFilter(QZ2D::kSmoothFilter);
    }
    m_preview.Update();
}

void CStationPrismBreak::Draw() {
    for (CULComposition& part : m_parts)
        part.UpdateParts();
}

// Takes the nested parts off their clips as well; Initialize is what attaches them again.
void CStationPrismBreak::Reset() {
    m_done = false;
    m_layers.Play(false);
    m_layers.Stop();
    for (CULComposition& part : m_parts)
        part.Release();
    m_runner.ChangeState(&CStationPrismBreak::StateIdle);
}

void CStationPrismBreak::UpdateDisplay() {
    const std::uint32_t maximum = std::max<std::uint32_t>(m_maximum, 1);
    if (QZ2D::CLayerBase* bar = Layer(m_layers, GaugeBar)) {
        const auto frames = static_cast<std::int64_t>(bar->RootClip().GetFrameCount());
        // The bar runs from frame 10 to 20 frames before its end: with 230 frames, half full gives
        // 10 + 100 = 110 and full gives 210. The product is made in 64 bits, as a large value
        // times the frame count could overflow 32. A layer shorter than the margin may give a
        // negative frame, which the next line raises to 0.
        const std::int64_t frame = kGaugeBarStart + std::int64_t{m_current} * (frames - kGaugeBarMargin) / maximum;
        bar->SetFrame(static_cast<std::uint32_t>(std::max<std::int64_t>(frame, 0)), false, true);
    }
    const int target = m_event ? m_event->targetId : 0;
    if (QZ2D::CLayerBase* status = Layer(m_layers, Status))
        status->SetClipTexture(
            "logo_usr", target >= 0 && target < static_cast<int>(std::size(kCharacters)) ? kCharacters[target] : "");
    // Rounds down, so 999 of 1000 is still 99 and 100 stands for a gauge that is really full. The
    // white-out shows what is left, here 1.
    const int percent = static_cast<int>(std::uint64_t{m_current} * 100 / maximum);
    ShowPercent(Layer(m_layers, Status), percent, true);
    ShowPercent(Layer(m_layers, WhiteOut), 100 - percent, false);
}

// The gauge's animation goes by how many thresholds this run has crossed, the pose by which one it
// was. A fill that starts above the first threshold and crosses the second therefore plays
// first_down together with the second pose.
void CStationPrismBreak::OnThreshold(int n) {
    ++m_thresholdsPassed;
    QZ2D::CLayerBase* gauge = Layer(m_layers, GaugeAnime);
    if (m_thresholdsPassed == 1)
        JumpAndPlay(gauge, "first_down");
    else if (m_thresholdsPassed == 2)
        JumpAndPlay(gauge, "second_down");
    PlayVisible(Layer(m_layers, Main));
    const char* pose = n == 1 ? "orlena01_break" : "orlena02_break";
    JumpAndPlay(Layer(m_layers, OrlenaFront), pose);
    JumpAndPlay(Layer(m_layers, Orlena), pose);
    ui::SoundCue{Sound::Bank::System, 53}.Play();
    ui::SoundCue{Sound::Bank::System, 69}.Play();
}

// The second threshold is tested first, because a value above it would normally be above the first
// as well. Below both, the layers keep the frame they have.
void CStationPrismBreak::HoldOrlenaPose() {
    const char* pose = nullptr;
    if (m_current > GetThreshold(2))
        pose = "orlena02";
    else if (m_current > GetThreshold(1))
        pose = "orlena01";
    if (!pose)
        return;
    for (const int layer : {OrlenaFront, Orlena}) {
        if (QZ2D::CLayerBase* each = Layer(m_layers, layer))
            each->SetFrameLabel(pose, true, false);
    }
}

void CStationPrismBreak::StateIntro() {
    QZ2D::CLayerBase* main = Layer(m_layers, Main);
    if (m_runner.IsFirstFrameOfState()) {
        m_layers.Play(false);
        m_layers.Stop();
        // GaugeBar is left out because UpdateDisplay sets its frame from the current value. The
        // ending layers stay stopped until their own states show them.
        for (const int layer : {Main, Attention, OrlenaFront, Orlena, OrlenaHair, Background, Status, GaugeAnime,
                                GaugeSet, GaugeTop, GaugeWater})
            PlayVisible(Layer(m_layers, layer));
        CtrlSound::GetInstance().GetBgmPlayer().FadeOut();
        kIntroSound.Play();
    } else if (ui::HasLayerReached(main, "wait_loop") &&
               ui::HasLayerReached(Layer(m_layers, Attention), "wait_top_loop") && ui::GetShutter().IsOpen()) {
        // Volume and level are restored since a previous ending may have left this music faded
        // down. Music that already plays is not started again, which would throw it back to its
        // beginning.
        CtrlSound::SetVolume(Sound::Bank::MenuMusic, station::kPrismBreakMusic, CtrlSound::kFullVolume);
        CtrlSound::SetLevel(Sound::Bank::MenuMusic, station::kPrismBreakMusic, 1.0f);
        if (!CtrlSound::IsPlaying(Sound::Bank::MenuMusic, station::kPrismBreakMusic))
            CtrlSound::Play(Sound::Bank::MenuMusic, station::kPrismBreakMusic, true);
        m_runner.ChangeState(&CStationPrismBreak::StateWaitKnob);
    }
    HoldOrlenaPose();
    // The fill takes this as its step. The current value stands still until then, so working it
    // out again on later intro frames changes nothing.
    m_stepPerFrame = station::GetPrismBreakStep(m_current, m_target);
    const std::uint32_t waitFrame = main ? main->RootClip().GetLabelFrame("wait_loop") : 0;
    const float share = static_cast<float>(m_target) / static_cast<float>(std::max<std::uint32_t>(m_maximum, 1));
    // Without the label the lights stand at their full level.
    const float progress =
        waitFrame == 0 ? 1.0f : std::min(1.0f, static_cast<float>(m_runner.GetFramesInState()) / waitFrame);
    station::PulsePrismBreakLeds(share * progress);
}

// Turning a knob starts the break; when the countdown runs out it starts without the player.
void CStationPrismBreak::StateWaitKnob() {
    const int turn = IOUtility::GetKnobDelta(IO::Knob::Right) + IOUtility::GetKnobDelta(IO::Knob::Left);
    if (turn != 0 || countdown.IsTimeUp())
        m_runner.ChangeState(&CStationPrismBreak::StateBreakStart);
    station::PulsePrismBreakLeds(static_cast<float>(m_target) /
                                 static_cast<float>(std::max<std::uint32_t>(m_maximum, 1)));
}

// Lasts one frame: it sends the layers to their break labels and hands over to the fill.
void CStationPrismBreak::StateBreakStart() {
    station::SetPrismBreakLeds(1.0f);
    JumpAndPlay(Layer(m_layers, Attention), "out");
    JumpAndPlay(Layer(m_layers, Main), "break_start");
    JumpAndPlay(Layer(m_layers, Background), "out");
    JumpAndPlay(Layer(m_layers, GaugeAnime), "start");
    JumpAndPlay(Layer(m_layers, Status), "break_loop");
    m_runner.ChangeState(&CStationPrismBreak::StateFill);
}

void CStationPrismBreak::StateFill() {
    const std::uint32_t maximum = std::max<std::uint32_t>(m_maximum, 1);
    station::SetPrismBreakLeds(static_cast<float>(m_current) * kFillShare / static_cast<float>(maximum));
    if (m_runner.IsFirstFrameOfState()) {
        Stop(kIntroSound);
        CtrlSound::Play(kFillLoop.bank, kFillLoop.index, true);
        // A fill that will complete the event has a sound of its own, which the completion cues
        // later fade and stop.
        if (m_target != m_maximum) {
            kFillSound.Play();
        } else {
            CtrlSound::SetVolume(kCompleteFill.bank, kCompleteFill.index, CtrlSound::kFullVolume);
            kCompleteFill.Play();
        }
    }
    // Counts by ones within the frame because a threshold is met by equality. With a step of 200,
    // going from 5000 straight to 5200 would jump over a threshold at 5050. The second condition
    // ends the loop on the target, even in the middle of a step.
    for (std::uint32_t i = 0; i < m_stepPerFrame && m_current < m_target; ++i) {
        ++m_current;
        if (m_current == GetThreshold(1))
            OnThreshold(1);
        else if (m_current == GetThreshold(2))
            OnThreshold(2);
    }
    if (m_current < m_target)
        return;
    // The target never exceeds the maximum, so reaching the maximum here means that the event is
    // complete.
    if (m_current == m_maximum) {
        JumpAndPlay(Layer(m_layers, Main), "last_start");
        JumpAndPlay(Layer(m_layers, OrlenaFront), "orlena_last");
        JumpAndPlay(Layer(m_layers, Orlena), "orlena_last");
        m_runner.ChangeState(&CStationPrismBreak::StateComplete);
    } else {
        JumpAndPlay(Layer(m_layers, Main), "orlena_middle");
        for (const int layer : {Status, GaugeAnime, Background}) {
            if (QZ2D::CLayerBase* each = Layer(m_layers, layer)) {
                // Frozen but kept visible; for the background, the middle state then sets a rate
                // that runs down again.
                each->SetPlayRate(0);
                each->SetVisible(true);
            }
        }
        m_runner.ChangeState(&CStationPrismBreak::StateMiddle);
    }
}

// Frames are matched by equality, so a frame that is not passed in loses its cue and one passed in
// twice plays it twice.
void CStationPrismBreak::PlayCue(std::uint32_t frame) {
    const bool withMusic = m_stageMusic != kNoMusic;
    if (frame == kCueStart) {
        kCueStartSound.Play();
        CtrlSound::FadeDown(kCompleteFill.bank, kCompleteFill.index);
        // The scene's music makes room for the preview, so it fades here only when there is a
        // music to preview.
        if (withMusic) {
            CtrlSound::SetVolume(Sound::Bank::MenuMusic, station::kPrismBreakMusic, CtrlSound::kFullVolume);
            CtrlSound::FadeDown(Sound::Bank::MenuMusic, station::kPrismBreakMusic);
        }
    }
    if (frame == kCueStopLoop)
        Stop(kCompleteFill);
    for (const Cue& cue : kCues) {
        if (cue.frame != frame)
            continue;
        for (const int sound : cue.sounds) {
            if (sound != 0)
                ui::SoundCue{Sound::Bank::System, sound}.Play();
        }
    }
    if (frame == kCuePreview && withMusic)
        m_preview.Request(static_cast<std::uint32_t>(m_stageMusic), 0);
    if (frame == kCueMusicBack)
        CtrlSound::FadeUp(Sound::Bank::MenuMusic, station::kPrismBreakMusic);
}

void CStationPrismBreak::StateComplete() {
    const auto f = m_runner.GetFramesInState();
    // A slow wave of about 188 frames between 0.4 and 1.2, which the LED function cuts to 1, so
    // the lights rest at full for a while at each crest.
    station::SetPrismBreakLeds((std::cos(static_cast<float>(f) / 30) + 1) * 0.4f + 0.4f);
    const CompleteStep step = m_runner.GetStep<CompleteStep>();
    // Cues count from the start of the state, not of a step, so they go on while the scene waits
    // for the start button. They end with the Out step; otherwise the cue at frame 790 could bring
    // back the music that has just been faded out.
    if (step != CompleteStep::Out)
        PlayCue(f);
    QZ2D::CLayerBase* last = Layer(m_layers, Last);
    QZ2D::CLayerBase* lastOut = Layer(m_layers, LastOut);
    switch (step) {
        case CompleteStep::Begin: m_runner.ChangeStep(CompleteStep::Break); break;
        case CompleteStep::Break:
            if (ui::HasLayerReached(Layer(m_layers, OrlenaFront), "break")) {
                for (const int part : {OrlenaFront, Orlena, OrlenaHair})
                    m_parts[part].visible = false;
                m_runner.ChangeStep(CompleteStep::Last);
            }
            break;
        case CompleteStep::Last:
            // Overrides the wave set above for this step.
            station::SetPrismBreakLeds(1.0f);
            if (m_runner.IsFirstFrameOfStep())
                ui::ShowLayerFrom(last, "in");
            if (ui::HasLayerReached(last, "loop"))
                m_runner.ChangeStep(CompleteStep::WaitStart);
            break;
        case CompleteStep::WaitStart:
            SetStationLamps(true, false, 0, 0);
            if (IsStartTriggered() || countdown.IsTimeUp()) {
                IOUtility::ClearButtonLamps();
                ui::ShowLayerFrom(lastOut, "in");
                Stop(kFillLoop);
                FadeOutPrismBreakMusic();
                m_runner.ChangeStep(CompleteStep::Out);
            }
            break;
        case CompleteStep::Out:
            // Whichever of the two layers ends first finishes the scene, and a missing one counts
            // as ended, so the step cannot hang on it.
            if ((!lastOut || lastOut->RootClip().IsLastFrame()) || (!last || last->RootClip().IsLastFrame()))
                FinishCompletion();
            break;
    }
    // Asked for again on each frame of the state, as the loader may have no jacket to give yet.
    if (last && m_stageMusic != kNoMusic) {
        if (const qz2d::VemTexturePtr jacket =
                CIndividualJacketLoader::GetInstance().GetJacket(m_stageMusic, 0, assets::JacketSize::Normal))
            last->SetTextureOfClips("jacket_usr", jacket->GetBitmapInfo());
    }
}

// Without layers there is nothing to play, so the result is applied at once: a completed event
// opens its stage, the gauge jumps to the target and the scene is done. With layers, the stage is
// opened at the end of the completion sequence instead.
void CStationPrismBreak::Start() {
    if (m_layers.GetCount() > 0) {
        m_runner.ChangeState(&CStationPrismBreak::StateIntro);
        return;
    }
    if (m_target == m_maximum)
        OpenFinalStage();
    m_current = m_target;
    m_done = true;
}

void CStationPrismBreak::OpenFinalStage() {
    // A stage without a music has no charts to open and is no music to remember.
    if (const MusicInfoEntry* music = m_stageMusic != kNoMusic ? FindMusic(m_stageMusic) : nullptr) {
        for (int chart = 0; chart < kCharts; ++chart) {
            // The unsigned cast makes a negative level huge, so one comparison accepts just 0 to
            // 19: -1 becomes 4294967295 and its chart stays locked.
            if (static_cast<std::uint32_t>(music->level[chart]) <= kHighestLevel)
                UnlockChart(m_stageMusic, chart);
        }
        gamedata::GetPlayerSettings().lastMusicId = m_stageMusic;
    }
}

// The stage is opened before the finish state raises the done flag, so whoever waits for the flag
// finds the charts unlocked.
void CStationPrismBreak::FinishCompletion() {
    OpenFinalStage();
    m_runner.ChangeState(&CStationPrismBreak::StateFinish);
}

void CStationPrismBreak::StateMiddle() {
    const std::uint32_t maximum = std::max<std::uint32_t>(m_maximum, 1);
    station::SetPrismBreakLeds(static_cast<float>(m_current) * kFillShare / static_cast<float>(maximum));
    const int f = static_cast<int>(m_runner.GetFramesInState());
    if (m_runner.IsFirstFrameOfState())
        Stop(kFillLoop);
    else if (QZ2D::CLayerBase* background = Layer(m_layers, Background))
        background->SetPlayRate(std::clamp(static_cast<float>(kMiddleSlowFrames - f) / kMiddleSlowFrames, 0.0f, 1.0f));
    QZ2D::CLayerBase* main = Layer(m_layers, Main);
    QZ2D::CLayerBase* whiteOut = Layer(m_layers, WhiteOut);
    switch (m_runner.GetStep<MiddleStep>()) {
        case MiddleStep::Orlena:
            if (ui::HasLayerReached(main, "orlena_middle_end")) {
                if (main)
                    main->Stop(true);
                m_runner.ChangeStep(MiddleStep::WhiteOut);
            }
            break;
        case MiddleStep::WhiteOut:
            // The white-out shows the percentage still left, which UpdateDisplay keeps up to date
            // on this layer.
            if (m_runner.IsFirstFrameOfStep()) {
                ui::ShowLayerFrom(whiteOut, "in");
                Stop(kFillLoop);
                kWhiteOutSound.Play();
            }
            if (ui::HasLayerReached(whiteOut, "loop"))
                m_runner.ChangeStep(MiddleStep::Fade);
            break;
        case MiddleStep::Fade:
            if (m_runner.IsFirstFrameOfStep()) {
                FadeOutPrismBreakMusic();
                ui::PlayLayerFrom(whiteOut, "out");
            } else if (!whiteOut || whiteOut->RootClip().IsLastFrame()) {
                m_runner.ChangeState(&CStationPrismBreak::StateFinish);
            }
            break;
    }
}

// Has no way out of its own: it repeats these settings, with the LEDs dark, until Start, Reset or
// Initialize changes the state.
void CStationPrismBreak::StateFinish() {
    m_done = true;
    m_layers.Play(false);
    m_layers.Stop();
    IOUtility::SetAllLedColor(0, 0, 0);
}
