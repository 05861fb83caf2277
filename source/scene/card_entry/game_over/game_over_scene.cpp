/*
 * Runs the thank-you screen that ends a play. The constructor settles the presentation; OnAttach
 * loads the packages, builds the layers, sends the reports and starts the state machine. Its
 * states wait for the shutter, play the ending until START or the time is up, then fade to black
 * and return. Meanwhile OnDraw places the characters on the clips of the base layer, which may
 * come from a package of the service's choice. OnDetach releases the layers and resets sound,
 * lamps and the card unit.
 */
#include "scene/card_entry/game_over/game_over_scene.h"

#include "assets/sound/crew_sounds.h"
#include "assets/sound/sound_control.h"
#include "framework/data_error.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/ulm/system.h"
#include "io/input.h"
#include "io/lamps.h"
#include "io/led/zones.h"
#include "io/volumes.h"
#include "network/reports/play_reports.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/frame_pacer.h"
#include "platform/math/random.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/types.h"
#include "qzio/hub/device_hub.h"
#include "ui/background/menu_background.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"
#include "ui/transition/shutter.h"

using namespace scene;

namespace {

constexpr int kGameOverPackage = 4;
constexpr int kGameOverTextPackage = 5;
constexpr int kPackages[] = {kGameOverPackage, kGameOverTextPackage};
constexpr QZ2D::Priority kOverlayPriority = 69;
constexpr QZ2D::Priority kSpeechPriority = 31;
constexpr int kExtendTypeGameOver = 3;
constexpr int kConditionId = 7;
constexpr int kCardHoldMs = 1000;
constexpr int kEndingVoiceA = 4;
constexpr int kEndingVoiceB = 5;
constexpr int kExtraVoiceKind = 9;
constexpr double kFadeSeconds = 1.0;

constexpr ui::SoundCue kStartSound{Sound::Bank::Big, 2};
constexpr ui::SoundCue kCardBeep{Sound::Bank::System, 87};
constexpr const char* kCharacterClips[GameOverPresentation::kCharacters] = {"chara01_usr", "chara02_usr",
                                                                            "chara03_usr"};

// The cast drops a fraction: 59.94 would give 59, and the waits counted with it end slightly
// early.
std::uint32_t GetFramesPerSecond() {
    return static_cast<std::uint32_t>(GetDisplayRefreshRate().FramesPerSecond());
}

/// A campaign whose prize is still in stock and that the player has not won yet.
bool IsConditionMet() {
    const CCommonGameData* common = gamedata::FindGameData<CCommonGameData>();
    if (!common)
        return false;
    const bool inStock = std::ranges::any_of(common->campaignStock, [](const gamedata::CampaignStock& stock) {
        return stock.campaign_id == kConditionId && stock.stock_num >= 1;
    });
    return inStock && std::ranges::find(gamedata::GetPlayerInfo().jackpotCampaigns, kConditionId) ==
                          gamedata::GetPlayerInfo().jackpotCampaigns.end();
}

}  // namespace

CGameoverScene::CGameoverScene() {
    const PlayerInfo& info = gamedata::GetPlayerInfo();
    // Copied once, so the screen keeps to these answers even if the player info changes while it
    // is up.
    m_cardPlayer = info.hasCard;
    m_newCardOfKind2 = info.isNewCard;
    m_saveSucceeded = info.cardOutSaved;
    const CExtendGameData* extend = gamedata::FindGameData<CExtendGameData>();
    const std::span<const ExtendEntry> entries =
        extend ? extend->GetEntries(kExtendTypeGameOver) : std::span<const ExtendEntry>{};
    // The condition is passed on as found, for guests too; the choice itself asks for a card as
    // well.
    m_presentation = ChooseGameOverPresentation(entries, {m_cardPlayer, IsConditionMet()}, GetRandomEngine());
}

bool CGameoverScene::OnAttach(const framework::SceneValue&) {
    static int attachCount = 0;
    CrashReportPrintf("CGameoverScene::OnAttach %d", ++attachCount);
    CBaseScene::OnAttach();
    // BuildScreen is not reached after a failed load. The runner still gets a state, the one that
    // fades out and returns.
    if (!GraphicUtility::LoadIfsList(kPackages)) {
        framework::RecordDataError(framework::DataErrorKind::Graphic);
        m_runner.Start(this, &CGameoverScene::StateFuncEnd);
        return false;
    }
    BuildScreen();
    // Only a card player has statistics to bring up to date, while the report goes out for guests
    // as well.
    if (m_cardPlayer)
        UpdatePlayerStatistics();
    SendPlayEndReport();
    CCabinetSettingGameData& settings = gamedata::GameData<CCabinetSettingGameData>();
    // Closes the play time that RecordPlayStart opened, before the books are saved.
    settings.EndPlayTime();
    settings.SaveBookkeeping();
    m_runner.Start(this, &CGameoverScene::StateFuncStart);
    // Starts the reading whose start time IsCardHeld asks for; OnDetach stops it again.
    IO::GetDeviceHub().GetCardUnit().StartRead(true);
    ui::GetShutter().PlayOut(true, false);
    StartMainPhase();
    return true;
}

QZ2D::CLayerBase* CGameoverScene::GetBaseLayer() const {
    // An extra base that could be created takes the place of the set's base layer wherever this
    // scene plays or asks for the base.
    return m_extraBase ? m_extraBase.get() : m_layers.GetLayer(kBaseLayer);
}

void CGameoverScene::BuildScreen() {
    // Symbols, defaults and offsets run in parallel, and the layers are fetched by the same index
    // later. A change of order has to be made in all three and in the layer constants, and the
    // characters must stay next to each other.
    const std::string symbols[] = {
        m_presentation.infoWindowSymbol,          m_presentation.thankSymbol,
        m_presentation.characters[0].layerSymbol, m_presentation.characters[1].layerSymbol,
        m_presentation.characters[2].layerSymbol, m_presentation.baseSymbol,
    };
    const char* defaults[] = {"info_win", "thank", "chara01", "chara02", "chara03", "game_over_all"};
    constexpr QZ2D::Priority kOffsets[] = {30, 30, 32, 32, 32, 33};
    std::array<CLayerSet::Row, std::size(kOffsets)> rows;
    // A layer that is turned off is still created, from its default symbol, and stopped further
    // down. That way the other layers keep their indices.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {kGameOverPackage,
                   IsLayerOff(symbols[i]) ? std::string_view(defaults[i]) : std::string_view(symbols[i]), kOffsets[i]};
    m_layers.Create(rows, 0);

    // If the package or the layer cannot be had, m_extraBase stays null and GetBaseLayer gives the
    // set's own base, so the characters still have a layer to be placed at.
    if (const auto& extra = m_presentation.extraBase) {
        if (const QZ2D::CFileData* package =
                GraphicUtility::LoadIfsByPath(extra->first, GraphicUtility::kCatalogueLevel)) {
            m_extraBase.reset(GraphicUtility::CreateLayer(package, extra->second, kOffsets[kBaseLayer],
                                                          GraphicUtility::kCreateDefault, false));
            if (m_extraBase)
                m_extraBase->Stop(false);
        }
    }
    for (int i = 0; i < static_cast<int>(GameOverPresentation::kCharacters); ++i) {
        if (QZ2D::CLayerBase* layer = m_layers.GetLayer(kFirstCharacterLayer + i))
            layer->SetEffectFilter(QZ2D::kSmoothFilter);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QZ2D::CLayerBase* layer = m_layers.GetLayer(static_cast<int>(i));
        if (layer && IsLayerOff(symbols[i])) {
            layer->Stop(false);
            layer->SetColorMulPercent(0, 1.0f, 1.0f, 1.0f);
        }
    }
    // The extra base replaces the set's own, which must not run beside it.
    if (m_extraBase && m_layers.GetLayer(kBaseLayer))
        m_layers.GetLayer(kBaseLayer)->Stop(false);

    for (std::size_t i = 0; i < GameOverPresentation::kCharacters; ++i)
        SetUpCharacter(i);
    // The base rests here until StateFuncStart plays it once the shutter is open.
    if (QZ2D::CLayerBase* base = GetBaseLayer()) {
        base->SetClipVisible("orbpass_usr", m_cardPlayer);
        base->Stop(true);
    }
    CmnSysOverlay::Get(0, CmnSysOverlay::TimerMode::Seconds, kOverlayPriority);
    m_built = true;
}

void CGameoverScene::SetUpCharacter(std::size_t index) {
    GameOverPresentation::Character& character = m_presentation.characters[index];
    QZ2D::CLayerBase* layer = m_layers.GetLayer(kFirstCharacterLayer + static_cast<int>(index));
    if (!layer)
        return;
    // One name serves as package and as picture: "gameover_quill" loads
    // "game_over/gameover_quill.ifs" and is then the texture of both clips, so a package has to
    // hold a picture of its own name.
    const std::string animation =
        character.animation.empty() ? std::string(GetDefaultAnimation(index)) : character.animation;
    GraphicUtility::AddLoadBuff(
        GraphicUtility::InitLoadRequest("game_over/" + animation + ".ifs", GraphicUtility::kCatalogueLevel,
                                        GraphicUtility::kCurrentScene),
        false);
    layer->SetClipTexture("chara_usr", animation);
    layer->SetClipTexture("chara_k_usr", animation);
    if (!character.speech.empty()) {
        m_speeches[index].SetupOnClip(layer, "fuki_usr/text_usr", kSpeechPriority, character.speech);
        m_speeches[index].SetFont(FontEx::GetStaticFontSet());
        // Measured last, as the size depends on both the text and the font.
        m_speeches[index].MeasureText();
    }
    if (!character.option.empty()) {
        layer->SetClipTexture("fuki_usr/fuki_effect_usr", character.option);
        layer->SetClipTexture("fuki_usr/fuki_frame_usr", character.option);
    }
}

void CGameoverScene::OnDetach() {
    // The speeches sit on clips of the character layers, so they go before the layers are
    // released.
    m_speeches = {};
    m_extraBase.reset();
    m_layers.Release();
    CmnSysOverlay::ResetHeadphoneNotice();
    CmnSysOverlay::Destroy();
    CMenuBG2::GetInstance().Close();
    // Closes in the event log the game that RecordPlayStart opened there.
    ulm_eventlog_request_game_end();
    CtrlSound::StopAll();
    IOUtility::SetHeadphoneVolume(1);
    IOUtility::UpdateHeadphoneVolume();
    IOUtility::ClearButtonLamps();
    IOUtility::ResetLedColors();
    IO::GetDeviceHub().GetCardUnit().StopRead();
    CBaseScene::OnDetach(true);
    CrashReportPrintf("CGameoverScene::OnDetach");
}

void CGameoverScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    m_runner.Update();
    CBaseScene::OnUpdate(childReturned, result);
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->Update();
    CMenuBG2::GetInstance().Update();
}

void CGameoverScene::OnDraw() {
    // Only BuildScreen sets m_built, as its last step, so nothing is drawn from layers that were
    // not set up.
    if (!m_built)
        return;
    if (QZ2D::CLayerBase* info = m_layers.GetLayer(kInfoLayer)) {
        // A guest gets "txt_non". A card player gets "txt_new" only if the card is new and its
        // data was saved; a new card whose save failed gets "txt_end" like any other.
        const char* text = !m_cardPlayer ? "txt_non" : m_newCardOfKind2 && m_saveSucceeded ? "txt_new" : "txt_end";
        info->SetClipTexture("text_usr", text);
    }
    QZ2D::CLayerBase* base = GetBaseLayer();
    for (std::size_t i = 0; i < GameOverPresentation::kCharacters; ++i) {
        QZ2D::CLayerBase* layer = m_layers.GetLayer(kFirstCharacterLayer + static_cast<int>(i));
        // The characters follow clips of the base, so they are placed again on each draw, ahead of
        // the speech that sits on them.
        GraphicUtility::PlaceLayerAtLayerClip(layer, base, kCharacterClips[i], true);
        m_speeches[i].Update();
        m_speeches[i].Draw();
    }
    CMenuBG2::GetInstance().Draw();
}

// Holds while less than 1000 ms have passed since the card unit's read start time: 999 ms still
// holds, 1000 ms no longer does. Guests and the aging mode are never held up.
bool CGameoverScene::IsCardHeld() const {
    IO::CDeviceHub& hub = IO::GetDeviceHub();
    const auto sinceRead = zel::Now() - hub.GetCardUnit().GetReadStartTime();
    return m_cardPlayer && sinceRead < std::chrono::milliseconds(kCardHoldMs) && !IOUtility::IsAgingMode();
}

void CGameoverScene::StateFuncStart() {
    // Waits for the shutter that OnAttach set going, so that the animation and the voice do not
    // begin behind it.
    if (ui::GetShutter().GetState() != CShutter::State::Open)
        return;
    if (QZ2D::CLayerBase* base = GetBaseLayer())
        base->Play(true);
    for (int i = 0; i < static_cast<int>(GameOverPresentation::kCharacters); ++i) {
        if (QZ2D::CLayerBase* layer = m_layers.GetLayer(kFirstCharacterLayer + i); layer && layer->IsShown())
            layer->SetFrame(0, true, true);
    }
    // Has to come before the start sound and the voice, which it would otherwise cut off.
    CtrlSound::StopAll();
    kStartSound.Play();
    const int voice = RandomChance(0.5f) ? kEndingVoiceB : kEndingVoiceA;
    CtrlSound::GetInstance().GetVoicePlayer().PlayNow(assets::VoiceCategory::vo001_11_totalresult, voice);
    m_runner.ChangeState(&CGameoverScene::StateFuncMain);
}

void CGameoverScene::StateFuncMain() {
    const std::uint32_t n = m_runner.GetFramesInState();
    const std::uint32_t fps = GetFramesPerSecond();
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->HideTimer();
    // At 60 frames a second this is frame 120. The test for equality plays the sound once, and as
    // it stands above the card check, a held card does not suppress it.
    if (n == 2 * fps)
        PlayCrewSituationSound(kExtraVoiceKind);
    // While the card is held the screen neither ends nor takes START. The beep needs five seconds
    // and a multiple of two: at 60 frames a second frame 300 is no multiple of 120, so it sounds
    // first at 360, then at 480.
    if (IsCardHeld()) {
        if (n >= 5 * fps && n % (2 * fps) == 0)
            kCardBeep.Play();
        return;
    }
    const bool voiceDone = !CtrlSound::GetInstance().GetVoicePlayer().IsBusy();
    // START ends the screen once the first second is over. Without it the screen ends after five
    // seconds, but not before the voice has finished: at 60 frames a second from frame 61 or 301
    // on.
    if ((n > fps && IsStartTriggered()) || (n > 5 * fps && voiceDone))
        m_runner.ChangeState(&CGameoverScene::StateFuncEnd);
}

void CGameoverScene::StateFuncEnd() {
    // The fade starts in the first frame of the state and is asked about only from the next one
    // on, so the end of an earlier fade is not taken for the end of this one.
    if (m_runner.IsFirstFrameOfState())
        GetFade().Start(platform::FadeMode::BlackOut, kFadeSeconds);
    else if (GetFade().IsFinished())
        Return(0);
}
