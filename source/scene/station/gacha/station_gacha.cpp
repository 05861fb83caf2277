/*
 * Runs the appeal card draw of a station: an animated wait, the draw, a look through the cards and
 * a fade-out, with the LED zones lit to match. Start loads the packages of the chosen group,
 * counts the draws and hands the drawn cards to m_unlockItem, and the states then pass from one to
 * the next on labels of the card layer, on knob and START input, or when the countdown runs out.
 * The cards enter the player's items only at the end, or at once when the layout cannot be made.
 * Initialize must come before Start, and m_done tells that the draw is over.
 */
#include "scene/station/gacha/station_gacha.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gamedata/player/param_names.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/appeal_card_draw.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "io/input.h"
#include "io/lamps.h"
#include "io/led/zones.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "scene/station/gacha/station_gacha_unlock_item.h"
#include "scene/station/station_assets.h"
#include "sound/ctrl_sound.h"
#include "ui/component/menu_input.h"
#include "ui/overlays/system_overlay.h"
#include "ui/windows/please_wait_frame.h"

namespace {

struct CardPackages {
    int first;
    int second;
};
// Indexed by `group`, which Start checks against kGroups first.
constexpr CardPackages kCardPackages[CStationGacha::kGroups] = {{61, 62}, {63, 64}, {65, 66}, {67, 68}, {109, 110}};
// Release goes through this whole list whatever the group, so a package added to kCardPackages
// must be added here too.
constexpr int kReleaseOrder[] = {61, 63, 65, 67, 109, 62, 64, 66, 68, 110};
constexpr QZ2D::Priority kCardLayerOffset = 65;
constexpr QZ2D::Priority kTopLayerOffset = 30;
constexpr QZ2D::Priority kPleaseWaitPriority = 37;
constexpr float kPi = std::numbers::pi_v<float>;

constexpr ui::SoundCue kWaitSound{Sound::Bank::System, 64};
constexpr ui::SoundCue kDrawSound{Sound::Bank::System, 65};
constexpr ui::SoundCue kSkipSound{Sound::Bank::System, 66};
constexpr ui::SoundCue kEndSound{Sound::Bank::System, 67};
constexpr ui::SoundCue kCardOutSound{Sound::Bank::System, 18};
constexpr ui::SoundCue kFocusSound{Sound::Bank::System, 16};

// Used twice: the skip closes this many frames before "start", and the lamp for it lights only
// after this many frames of the draw.
constexpr int kSkipLead = 60;
constexpr int kCardOutLead = 30;
constexpr int kDrawLightFrames = 300;
constexpr int kBrowseDelayFrames = 30;
constexpr int kRainbowFrames = 10;
constexpr int kBrowseSeconds = 10;
constexpr int kWarnSeconds = 11;
constexpr int kLedZones = 4;
constexpr int kGrey = 127;
constexpr int kFull = 255;

struct LedColour {
    int red;
    int green;
    int blue;
};
constexpr LedColour kRainbow[] = {{255, 100, 100}, {255, 255, 30}, {50, 255, 100}, {30, 80, 255}, {200, 10, 200}};
// The first two zones are half a turn apart, so one is bright while the other is dim; the last two
// pulse together.
constexpr float kDrawPhases[kLedZones] = {kPi / 4, 5 * kPi / 4, kPi, kPi};

void StopSound(const ui::SoundCue& cue) {
    CtrlSdNameSpace2::CtrlSound::Stop(cue.bank, cue.index);
}

}  // namespace

namespace station {

// Falls in a straight line from 1 to 0: with a section from 200 to 260, frame 230 gives 0.5. An
// empty section stays at 1. The early returns also keep the unsigned subtractions from wrapping.
float GetGachaEndBrightness(std::uint32_t frame, std::uint32_t sectionStart, std::uint32_t sectionEnd) {
    if (sectionEnd <= sectionStart || frame <= sectionStart)
        return 1.0f;
    if (frame >= sectionEnd)
        return 0.0f;
    return 1.0f - static_cast<float>(frame - sectionStart) / static_cast<float>(sectionEnd - sectionStart);
}

}  // namespace station

CStationGacha::CStationGacha() {
    m_runner.Start(this, &CStationGacha::StateEmpty);
}

CStationGacha::~CStationGacha() {
    Release();
}

bool CStationGacha::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    m_unlockItem = std::make_unique<CStationGachaUnlockItem>();
    m_unlockItem->Initialize(0);
    m_pleaseWait = std::make_unique<PleaseWaitFrame::CPleaseWaitFrame>();
    m_pleaseWait->Initialize(kPleaseWaitPriority);
    m_done = m_opened = false;
    m_runner.Start(this, &CStationGacha::StateEmpty);
    return true;
}

// Can run again after a first release, as the destructor does, because the pointers are tested and
// then emptied. The unlock item goes before the layers, since it was bound to one of them.
void CStationGacha::Release() {
    if (m_unlockItem)
        m_unlockItem->Release();
    m_unlockItem.reset();
    m_layers.Release();
    // ReleaseIfs stands before the || so that it is called for each package; the other way round,
    // the first success would stop the rest from being released.
    bool released = false;
    for (const int package : kReleaseOrder)
        released = GraphicUtility::ReleaseIfs(GetIfsResourceName(package)) || released;
    if (m_pleaseWait)
        m_pleaseWait->Release();
    m_pleaseWait.reset();
    // Start let go of this package to load the card packages, so it comes back only when one of
    // those was really released.
    if (released && !GraphicUtility::IsIfsLoaded(station::kBlasterTextPackage))
        GraphicUtility::LoadIfs(station::kBlasterTextPackage);
}

// A group out of range finishes at once, with no draw counted and no card given. If the layers
// cannot be made, the draws are still counted and the cards given, and only the show is left out.
void CStationGacha::Start(CmnSysOverlay* countdown) {
    GraphicUtility::ReleaseIfs(GetIfsResourceName(station::kBlasterTextPackage));
    m_countdown = {countdown, false};
    m_done = m_opened = false;
    if (group < 0 || group >= kGroups) {
        m_done = true;
        return;
    }
    const CardPackages packages = kCardPackages[group];
    GraphicUtility::LoadIfs(packages.first);
    GraphicUtility::LoadIfs(packages.second);
    const CLayerSet::Row rows[] = {
        {packages.first, "gacha_apcard", kCardLayerOffset},
        {packages.first, "gacha_apcard_top", kTopLayerOffset},
    };
    m_layers.Release();
    gamedata::AddPlayerParam(gamedata::Param::AppealCardDraws[group], drawCount);
    if (!m_layers.Create(rows, 0)) {
        GraphicUtility::ReleaseIfs(GetIfsResourceName(packages.first));
        OpenDrawnCards();
        m_done = true;
        return;
    }
    m_layers.SetScaleOneAndHalf();
    AddDrawnCards();
    m_runner.ChangeState(&CStationGacha::StateIntro);
}

// Whether a card is unowned has to be asked before OpenDrawnCards gives it to the player;
// afterwards the new cards would count as owned.
void CStationGacha::AddDrawnCards() {
    const gamedata::AppealCardDraw& draw = gamedata::GetAppealCardDraw();
    for (int i = 0; i < drawCount; ++i) {
        const int card = draw.GetDrawnAppealCard(i);
        m_unlockItem->AddCard(card, IsAppealCardUnowned(card));
    }
}

// m_opened lets the cards be given once per Start, which clears it.
void CStationGacha::OpenDrawnCards() {
    if (m_opened)
        return;
    m_opened = true;
    const gamedata::AppealCardDraw& draw = gamedata::GetAppealCardDraw();
    for (int i = 0; i < drawCount; ++i)
        gamedata::GetPlayerItems().AddAppealCard(static_cast<std::uint32_t>(draw.GetDrawnAppealCard(i)));
}

// Without layers there is nothing to run, and after Release the two parts called here are null as
// well; the layer count guards both cases.
void CStationGacha::Update() {
    if (m_layers.GetCount() == 0)
        return;
    m_runner.Update();
    m_unlockItem->Update();
    m_pleaseWait->Update();
}

void CStationGacha::Draw() {
    if (m_layers.GetCount() == 0)
        return;
    m_unlockItem->Draw();
    m_pleaseWait->Draw();
}

// Stops the show but keeps the layers and packages; Release is what lets them go.
void CStationGacha::Reset() {
    m_done = false;
    m_runner.ChangeState(&CStationGacha::StateEmpty);
    if (m_layers.GetCount() != 0) {
        m_unlockItem->Reset();
        m_layers.Stop();
    }
}

// Three sine waves with a period of 24 frames, set apart by 100 radians each. Only the part above
// 0.9 shows over the floor, so a level rests at 51 and swells briefly to about 76. The last two
// zones share a wave.
void CStationGacha::ShowWaitingLights() const {
    const float f = static_cast<float>(m_runner.GetFramesInStep()) * kPi / 12;
    float levels[3];
    for (int i = 0; i < 3; ++i)
        levels[i] = std::max(std::sin(100.0f * static_cast<float>(i) + f) - 0.7f, 0.2f) * kFull;
    const int zoneLevel[kLedZones] = {static_cast<int>(levels[2]), static_cast<int>(levels[1]),
                                      static_cast<int>(levels[0]), static_cast<int>(levels[0])};
    for (int zone = 0; zone < kLedZones; ++zone)
        IOUtility::SetLedZoneColor(zone, zoneLevel[zone], zoneLevel[zone], zoneLevel[zone], 1.0f, false);
}

// Moves on one colour every 10 frames and repeats after 50. The zones take neighbouring colours,
// wrapped at five: at k = 4 they show colours 0, 4, 1 and 1.
void CStationGacha::ShowRainbowLights(float brightness) const {
    const int k = static_cast<int>(m_runner.GetFramesInState() / kRainbowFrames) % 5;
    const int zoneColour[kLedZones] = {k + 1, k, k + 2, k + 2};
    for (int zone = 0; zone < kLedZones; ++zone) {
        const LedColour& colour = kRainbow[zoneColour[zone] % 5];
        IOUtility::SetLedZoneColor(zone, colour.red, colour.green, colour.blue, brightness, true);
    }
}

void CStationGacha::ShowBrowseLights() const {
    if (m_unlockItem->IsFocusedCardNew())
        ShowRainbowLights(1.0f);
    else
        IOUtility::SetAllLedColor(kGrey, kGrey, kGrey);
}

void CStationGacha::StateIntro() {
    if (m_runner.IsFirstFrameOfState()) {
        IOUtility::ClearButtonLamps();
        // The unlock item gets the card layer before anything plays, since the later states show
        // and gather the cards through it.
        m_unlockItem->Bind(GetCardLayer());
        m_layers.Play(true);
        kWaitSound.Play();
    }
    ShowWaitingLights();
    if (ui::HasLayerReached(GetCardLayer(), "wait_loop"))
        m_runner.ChangeState(&CStationGacha::StateWait);
}

void CStationGacha::StateWait() {
    ShowWaitingLights();
    // The size of each turn is added, not the turns themselves, so knobs turned in opposite ways
    // do not cancel out.
    const int turn =
        std::abs(IOUtility::GetKnobDelta(IO::Knob::Left)) + std::abs(IOUtility::GetKnobDelta(IO::Knob::Right));
    if (turn >= 1 || m_countdown.IsTimeUp())
        m_runner.ChangeState(&CStationGacha::StateDraw);
}

void CStationGacha::StateDraw() {
    QZ2D::CLayerBase* card = GetCardLayer();
    if (m_runner.IsFirstFrameOfState()) {
        ui::PlayLayerFrom(card, "gacha_decide");
        ui::PlayLayerFrom(GetTopLayer(), "gacha_top_decide");
        StopSound(kWaitSound);
        kDrawSound.Play();
    }
    const QZ2D::CMovieClip* root = card ? &card->RootClip() : nullptr;
    // Signed on purpose: with "start" before frame 60, or without a card layer, the limit is
    // negative and the draw simply cannot be skipped, where an unsigned one would wrap. With
    // "start" at 400, skipping works up to frame 339.
    const int c = root ? static_cast<int>(root->GetCurrentFrame()) : 0;
    const int s = root ? static_cast<int>(root->GetLabelFrame("start")) : 0;
    const bool skippable = c < s - kSkipLead;
    SetStationLamps(false, skippable && m_runner.GetFramesInState() > kSkipLead, 0, 0);
    if (skippable && IsStartTriggered() && card) {
        card->SetFrame(static_cast<std::uint32_t>(s), true, true);
        StopSound(kDrawSound);
        kSkipSound.Play();
    }
    const int cardOut = root ? static_cast<int>(root->GetLabelFrame("cardout_loop")) : 0;
    // An exact match, so that the sound and Show come at one frame of the animation: 570 when
    // "cardout_loop" is at 600. A single card does without them.
    if (m_unlockItem->GetCardCount() > 1 && c == cardOut - kCardOutLead) {
        kCardOutSound.Play();
        m_unlockItem->Show();
    }
    // Without a card layer no label can be waited for, so the draw goes straight on to browsing.
    if (!root || ui::HasLayerReached(card, "cardout_loop")) {
        m_unlockItem->Reset();
        m_runner.ChangeState(&CStationGacha::StateBrowse);
    }
    const int n = static_cast<int>(m_runner.GetFramesInState());
    if (n < kDrawLightFrames) {
        // t grows from 0 to 1 and speeds up the pulse while raising its floor: at frame 150 the
        // brightness swings between 0.5 and 1.5, and near the end it hardly drops below 1.
        const float t = static_cast<float>(n) / kDrawLightFrames;
        const float w = (t * 11 * kPi / 60 + kPi / 60) * static_cast<float>(n);
        for (int zone = 0; zone < kLedZones; ++zone)
            IOUtility::SetLedZoneColor(zone, kFull, kFull, kFull, (std::sin(w + kDrawPhases[zone]) + 1) / 2 + t, true);
    } else {
        ShowBrowseLights();
    }
}

void CStationGacha::StateBrowse() {
    const bool several = m_unlockItem->GetCardCount() > 1;
    if (m_runner.IsFirstFrameOfState()) {
        IOUtility::ClearButtonLamps();
        m_extraSeconds = 0;
        const int left = static_cast<int>(m_countdown.GetTimeLeft());
        // With several cards and under 10 seconds left, the countdown is set to 10 so that there
        // is time to look, and what was lent is noted. With 4 seconds left, m_extraSeconds becomes
        // 7.
        if (several && m_countdown.countdown && left < kBrowseSeconds) {
            m_extraSeconds = kWarnSeconds - left;
            if (gamedata::IsNormalOperation() && m_countdown.armed) {
                m_countdown.countdown->HoldTimer();
                m_countdown.armed = false;
            }
            ArmStationCountdown(m_countdown, kBrowseSeconds);
        }
    }
    const std::uint8_t column = several ? 1 : 0;
    SetStationLamps(false, true, column, column);
    const bool decided = IsStartTriggered() || m_countdown.IsTimeUp();
    // Several cards can be left only after 30 frames, even when time is up; a single card can be
    // left at once.
    if (several && m_runner.GetFramesInState() >= kBrowseDelayFrames) {
        if (decided) {
            m_unlockItem->Gather();
            m_runner.ChangeState(&CStationGacha::StateLampsOff);
            // Takes the lent time back: with 7 extra, leaving at 9 seconds gives 2, and leaving at
            // 5 gives 0. The clamp comes before the cast, as a negative number would turn into a
            // huge unsigned one.
            if (m_extraSeconds > 0) {
                m_countdown.Hold();
                m_countdown.armed = false;
                const int left = static_cast<int>(m_countdown.GetTimeLeft());
                ArmStationCountdown(m_countdown, static_cast<std::uint32_t>(std::clamp(left - m_extraSeconds, 0, 10)));
            }
        } else {
            BrowseCards();
        }
    } else if (!several && decided) {
        m_runner.ChangeState(&CStationGacha::StateLampsOff);
    }
    ShowBrowseLights();
}

// Here the two knobs are added with their signs, so opposite turns cancel. A turn beyond either
// end is ignored without a sound: with the last of five cards in focus, a delta of 1 does nothing.
void CStationGacha::BrowseCards() {
    const int delta = IOUtility::GetKnobDelta(IO::Knob::Left, IOUtility::KnobResolution::Medium, true) +
                      IOUtility::GetKnobDelta(IO::Knob::Right, IOUtility::KnobResolution::Medium, true);
    const int count = m_unlockItem->GetCardCount();
    const int focus = m_unlockItem->GetFocus();
    if ((delta < 0 && focus > 0) || (delta > 0 && focus < count - 1)) {
        m_unlockItem->SetFocus(focus + delta);
        kFocusSound.Play();
    }
}

// A state of its own because StateBrowse lights the lamps again even in the frame that leaves it;
// they go out one state later.
void CStationGacha::StateLampsOff() {
    IOUtility::ClearButtonLamps();
    m_runner.ChangeState(&CStationGacha::StateEnd);
}

void CStationGacha::StateEnd() {
    QZ2D::CLayerBase* card = GetCardLayer();
    if (m_runner.IsFirstFrameOfState()) {
        ui::PlayLayerFrom(card, "end_decide");
        m_unlockItem->Reset();
        if (card)
            card->SetClipVisible("new_card_usr", m_unlockItem->IsFocusedCardNew());
        StopSound(kWaitSound);
        kEndSound.Play();
    }
    // The fade runs from "end_decide" to the last frame. The test of the frame count keeps 0 - 1
    // from wrapping, and without a card layer the lights are dark and the state ends in this
    // frame.
    const QZ2D::CMovieClip* root = card ? &card->RootClip() : nullptr;
    const float brightness =
        root ? station::GetGachaEndBrightness(root->GetCurrentFrame(), root->GetLabelFrame("end_decide"),
                                              root->GetFrameCount() > 0 ? root->GetFrameCount() - 1 : 0)
             : 0.0f;
    if (m_unlockItem->IsFocusedCardNew())
        ShowRainbowLights(brightness);
    else {
        const int grey = static_cast<int>(brightness * kGrey);
        IOUtility::SetAllLedColor(grey, grey, grey);
    }
    if (!root || root->IsLastFrame()) {
        // The cards are given before m_done is set, so whoever waits for it finds them among the
        // player's items.
        OpenDrawnCards();
        m_done = true;
        m_runner.ChangeState(&CStationGacha::StateEmpty);
    }
}
