/*
 * Runs the station as a set of states on m_runner, beginning at the menu. OnAttach builds the
 * components, the overlay and the background, and OnUpdate then runs the current state before it
 * updates the components. A state prepares its component in its first frame, waits in later frames
 * until that component is done, reads its result and only then releases it. A finished or
 * abandoned function passes through ContinueCheck, which picks the menu or the exit. The overlay
 * with the countdown and the frame layer are shared: the components receive plain pointers to
 * them, so both must outlive the components.
 */
#include "scene/station/station_scene.h"

#include "framework/data_error.h"
#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/progress/profile_queries.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/zel/log.h"
#include "io/developer_config.h"
#include "io/input.h"
#include "io/lamps.h"
#include "io/led/patterns.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"
#include "qzio/records.h"
#include "scene/station/gacha/station_gacha.h"
#include "scene/station/gacha/station_gacha_select.h"
#include "scene/station/prism_break/station_prism_break.h"
#include "scene/station/prism_break/station_prism_break_select.h"
#include "scene/station/station_assets.h"
#include "scene/station/station_menu.h"
#include "sound/ctrl_sound.h"
#include "ui/background/menu_background.h"
#include "ui/overlays/system_overlay.h"
#include "ui/transition/shutter.h"

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;

namespace {

constexpr int kPackages[] = {59, 60, 78, 79, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255};
constexpr QZ2D::Priority kFramePriority = 36;
constexpr QZ2D::Priority kBackgroundPriority = 79;
constexpr QZ2D::Priority kOverlayPriority = 31;
constexpr std::uint32_t kOverlayKind = 6;
constexpr std::uint32_t kStationSeconds = 30;
constexpr QZ2D::Priority kComponentPriority = 0;
constexpr QZ2D::Priority kPrismBreakPriority = 41;
constexpr int kDeveloperCredit = 500;
// The music runs at 146 beats a minute, and a minute has 60000 ms, so one beat lasts about 411 ms.
constexpr double kBeatsPerMs = 146.0 / 60000.0;
constexpr char kLogCategory[] = "Station";

}  // namespace

// Defined here and not in the header, because the unique_ptr members need the complete component
// types, which the header only forward-declares.
CStationScene::CStationScene() = default;
CStationScene::~CStationScene() = default;

bool CStationScene::OnAttach(const framework::SceneValue&) {
    CBaseScene::OnAttach();
    // A failed load is recorded and the attach goes on. The states and the frame layer below cope
    // with art that is absent.
    if (!GraphicUtility::LoadIfsList(kPackages))
        framework::RecordDataError(framework::DataErrorKind::Graphic);
    CCatalogInfoGameData& catalogue = gamedata::GameData<CCatalogInfoGameData>();
    catalogue.UpdateUnlocks();
    station::CollectStationInfoTexts();
    // m_menu is still null at this point. The state first needs it in the OnUpdate call below, so
    // the components must be created in between.
    m_runner.Start(this, &CStationScene::StateFuncMenu);

    // Without a card the entries are not counted at all. The answer is given to the menu once,
    // here, and is not asked again during the scene.
    const bool prismBreak = gamedata::GetPlayerInfo().hasCard && CountPrismBreakEntries() > 0;
    m_menu = std::make_unique<CStationMenu>(prismBreak);
    m_gacha = std::make_unique<CStationGacha>();
    m_gachaSelect = std::make_unique<CStationGachaSelect>();
    m_prismBreak = std::make_unique<CStationPrismBreak>();
    m_prismBreakSelect = std::make_unique<CStationPrismBreakSelect>();

    CmnSysOverlay& overlay = CmnSysOverlay::Get(kOverlayKind, CmnSysOverlay::TimerMode::Seconds, kOverlayPriority);
    m_overlay = &overlay;
    // Only normal operation gets a time left of 30 seconds. Otherwise no time left is set here,
    // which is why ContinueCheck ignores it in that case.
    if (gamedata::IsNormalOperation()) {
        overlay.SetupTimer(kStationSeconds);
        overlay.SetTimeLeft(kStationSeconds);
    } else {
        overlay.SetupTimer(kStationSeconds, false);
    }
    // The scene itself only holds the timer. The components get the overlay through their
    // countdown member or through Start.
    overlay.HoldTimer();
    overlay.ShowTimer();

    CMenuBG2::GetInstance().Show(kBackgroundPriority);
    // Must come before the OnUpdate call below: the menu state starts the station music there, and
    // a later stop would silence it.
    CtrlSound::StopAll();
    if (const QZ2D::CFileData* package = GraphicUtility::RequirePackage(station::kStationPackage)) {
        // The layer may stay null. It is then handed on as a null pointer, and the uses in this
        // class check it first.
        m_frameLayer.reset(
            GraphicUtility::CreateLayer(package, "top_frame", kFramePriority, GraphicUtility::kCreateDefault, false));
        if (m_frameLayer)
            m_frameLayer->SetScale(station::kStationScale);
    }
    // Opens OnUpdate and OnDraw, which use the components and the overlay without null checks, so
    // it is set only when all of them exist.
    m_attached = true;
    // One update by hand lets the menu state set up its screen before the shutter opens on it.
    OnUpdate(false, {});
    ui::GetShutter().PlayOut();
    StartMainPhase();
    return true;
}

// Takes the scene down in the order of use: the components are released and destroyed first, since
// the menu and the generator selection were given the frame layer, then the layer, the overlay and
// the background. The null checks let it run even when the components were never made.
void CStationScene::OnDetach() {
    CtrlSound::StopAll();
    if (m_menu)
        m_menu->Release();
    if (m_gacha)
        m_gacha->Release();
    if (m_gachaSelect)
        m_gachaSelect->Release();
    if (m_prismBreak)
        m_prismBreak->Release();
    if (m_prismBreakSelect)
        m_prismBreakSelect->Release();
    m_menu.reset();
    m_gacha.reset();
    m_gachaSelect.reset();
    m_prismBreak.reset();
    m_prismBreakSelect.reset();
    m_frameLayer.reset();
    CmnSysOverlay::Destroy();
    CMenuBG2::GetInstance().Close();
    IOUtility::ClearButtonLamps();
    CBaseScene::OnDetach(true);
}

// Steps the LED pattern once for each new beat of the station music. A beat that differs in either
// direction counts, so a looping track that jumps back to beat 0 also gives a step. m_lastBeat
// starts at -1, which makes beat 0 a change as well.
void CStationScene::UpdateLeds() {
    if (!CtrlSound::IsOptionalSoundLoaded(Sound::Bank::MenuMusic, station::kStationMusic))
        return;
    // The added 0.1 lifts a position just below a whole millisecond over it before the cut. 410.95
    // becomes 411.05, then 411, and 411 * 146 / 60000 is 1.0001, beat 1. Without it 410 would give
    // 0.9977, still beat 0.
    const double position = CtrlSound::GetPositionMs(Sound::Bank::MenuMusic, station::kStationMusic) + 0.1;
    const int beat = static_cast<int>(static_cast<int>(position) * kBeatsPerMs);
    IOUtility::UpdateLedPattern(IOUtility::LedPattern::Select, beat != m_lastBeat);
    m_lastBeat = beat;
}

// Needs both the keypad flag in the developer configuration and the key itself. It then adds 500
// to each of the four balances in the player's data and has the menu show them.
void CStationScene::GiveDeveloperCredit() {
    if ((io::GetDeveloperConfig().debugFlags & io::DeveloperConfig::kKeypadCommands) == 0 ||
        !IOUtility::IsTenKeyTriggered(qzio::kTenKeyVoid))
        return;
    PlayerInfo& player = gamedata::GetPlayerInfo();
    // The list holds addresses, so the additions reach the player's data and not copies.
    for (std::uint32_t* value :
         {&player.gamecoinPacket, &player.gamecoinBlock, &player.blasterEnergy, &player.blasterCount})
        *value += kDeveloperCredit;
    m_menu->RefreshBalance();
}

// The state runs before the components, so a component opened by a state is updated in the same
// frame. All five are updated whichever state is current, so their Update must accept being called
// before they are initialised and after they are released. The base class is updated even while
// the scene is not attached.
void CStationScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    if (m_attached) {
        UpdateLeds();
        GiveDeveloperCredit();
        m_runner.Update();
        m_menu->Update();
        m_gacha->Update();
        m_gachaSelect->Update();
        m_prismBreak->Update();
        m_prismBreakSelect->Update();
        m_overlay->Update();
        CMenuBG2::GetInstance().Update();
    }
    CBaseScene::OnUpdate(childReturned, result);
}

void CStationScene::OnDraw() {
    if (!m_attached)
        return;
    m_menu->Draw();
    m_gacha->Draw();
    m_gachaSelect->Draw();
    m_prismBreak->Draw();
    m_prismBreakSelect->Draw();
}

// Each call uses up a trip, so it must be called once for each return and not as a mere query.
// Calls one to four leave the count at 1 to 4, below kMostReturns, and may pass; the fifth makes
// it 5 and fails whatever the time. Outside normal operation a time left of 0 does not end the
// scene, but IsTimeUp still does.
bool CStationScene::ContinueCheck() {
    ++m_returnCount;
    if (m_returnCount < kMostReturns && !m_overlay->IsTimeUp() &&
        (m_overlay->GetTimeLeft() > 0 || !gamedata::IsNormalOperation()))
        return true;
    m_overlay->HoldTimer();
    m_overlay->SetTimeLeft(0);
    return false;
}

// A selection that could not be shown also comes through here and costs a trip, so one that keeps
// failing leads to the exit after a few tries instead of sending the player round without end.
void CStationScene::LeaveFunction() {
    if (ContinueCheck())
        BackToMenu();
    else
        m_runner.ChangeState(&CStationScene::StateFuncExit);
}

// The balance is refreshed because the function just left may have spent from it. The menu was
// released when the player chose, so its state initialises it again.
void CStationScene::BackToMenu() {
    m_menu->Reset();
    m_menu->RefreshBalance();
    m_runner.ChangeState(&CStationScene::StateFuncMenu);
}

void CStationScene::StateFuncMenu() {
    if (m_runner.IsFirstFrameOfState()) {
        // Without its art the menu could never be decided: the player leaves as by its exit.
        if (!m_menu->Initialize(kComponentPriority)) {
            // This path does not go through ContinueCheck, so it holds the timer and clears the
            // time itself.
            zel_log_warning(kLogCategory, "the menu cannot be shown; the player leaves the station");
            m_menu->Release();
            m_overlay->HoldTimer();
            m_overlay->SetTimeLeft(0);
            m_runner.ChangeState(&CStationScene::StateFuncExit);
            return;
        }
        // The overlay and the frame layer are handed over before Open, so that the menu has them
        // from the start.
        m_menu->countdown = {m_overlay, false};
        m_menu->topFrame = m_frameLayer.get();
        m_menu->Open();
        // Music that is already playing is left alone, so a return from a selection does not
        // restart it. When it has to start, volume and level are set to full first, since the
        // prism break fades this same sound down.
        if (!CtrlSound::IsPlaying(Sound::Bank::MenuMusic, station::kStationMusic)) {
            CtrlSound::SetVolume(Sound::Bank::MenuMusic, station::kStationMusic, CtrlSound::kFullVolume);
            CtrlSound::SetLevel(Sound::Bank::MenuMusic, station::kStationMusic, 1.0f);
            CtrlSound::Play(Sound::Bank::MenuMusic, station::kStationMusic, true);
        }
        return;
    }
    if (!m_menu->IsDone())
        return;
    // Any choice other than 0 and 1 leaves the station. ChangeState does not end this function, so
    // the release below still runs; it comes last because the choice is read from the menu.
    switch (m_menu->GetChoice()) {
        case 0: m_runner.ChangeState(&CStationScene::StateFuncGachaSelect); break;
        case 1: m_runner.ChangeState(&CStationScene::StateFuncPrismBreakSelect); break;
        default: m_runner.ChangeState(&CStationScene::StateFuncExit); break;
    }
    m_menu->Release();
}

void CStationScene::StateFuncGachaSelect() {
    if (m_runner.IsFirstFrameOfState()) {
        if (!m_gachaSelect->Create(m_frameLayer.get(), kComponentPriority)) {
            zel_log_warning(kLogCategory, "the generator selection cannot be shown; back to the menu");
            m_gachaSelect->Release();
            LeaveFunction();
            return;
        }
        m_gachaSelect->countdown = {m_overlay, false};
        m_gachaSelect->Open();
        return;
    }
    if (!m_gachaSelect->IsDone())
        return;
    if (m_gachaSelect->GetDecidedGroup() >= 0) {
        // The selection is not released on this path: it remains until the shutter has closed, and
        // StateFuncGacha still reads the group and the draw count from it.
        m_runner.ChangeState(&CStationScene::StateFuncShutter);
        return;
    }
    LeaveFunction();
    m_gachaSelect->Release();
}

// Hides the change from the selection to the draw. The shutter starts to close in the first frame,
// is tested from the next one on, and is told to open in the same frame that hands over to
// StateFuncGacha.
void CStationScene::StateFuncShutter() {
    if (m_runner.IsFirstFrameOfState()) {
        ui::GetShutter().PlayIn();
        return;
    }
    if (ui::GetShutter().IsClosed()) {
        ui::GetShutter().PlayOut();
        m_runner.ChangeState(&CStationScene::StateFuncGacha);
    }
}

void CStationScene::StateFuncGacha() {
    if (m_runner.IsFirstFrameOfState()) {
        m_gacha->Initialize(kComponentPriority);
        m_gacha->group = m_gachaSelect->GetDecidedGroup();
        m_gacha->drawCount = m_gachaSelect->GetDrawCount();
        // Only now is the selection finished with, as its group and draw count were read just
        // above. Start comes after both values are in place.
        m_gachaSelect->Release();
        m_gacha->Start(m_overlay);
        return;
    }
    if (!m_gacha->IsDone())
        return;
    // Asked once and before anything is reset, because the question itself counts the trip. Reset
    // is needed only on the way back to the menu, while Release is due on both ways.
    if (ContinueCheck()) {
        m_gacha->Reset();
        BackToMenu();
    } else {
        m_runner.ChangeState(&CStationScene::StateFuncExit);
    }
    m_gacha->Release();
}

void CStationScene::StateFuncPrismBreakSelect() {
    if (m_runner.IsFirstFrameOfState()) {
        if (!m_prismBreakSelect->Initialize(kPrismBreakPriority)) {
            zel_log_warning(kLogCategory, "the prism-break selection cannot be shown; back to the menu");
            m_prismBreakSelect->Release();
            LeaveFunction();
            return;
        }
        m_prismBreakSelect->countdown = {m_overlay, false};
        m_prismBreakSelect->Open();
        return;
    }
    if (!m_prismBreakSelect->IsDone())
        return;
    const int entry = m_prismBreakSelect->resultEntry;
    // Entry 0 is a valid choice; only a negative one means that the player left without choosing.
    if (entry < 0) {
        LeaveFunction();
    } else {
        // The experience before and after is read from the selection, so Prepare must come before
        // the release below.
        m_prismBreak->Prepare(GetPrismBreakEntry(entry), m_prismBreakSelect->oldExp, m_prismBreakSelect->newExp);
        m_runner.ChangeState(&CStationScene::StateFuncPrismBreak);
    }
    m_prismBreakSelect->Release();
}

void CStationScene::StateFuncPrismBreak() {
    if (m_runner.IsFirstFrameOfState()) {
        if (m_frameLayer)
            m_frameLayer->SetFrameLabel("out", true, true);
        // Without its art the break ends at once, with what it opens opened all the same.
        const bool shown = m_prismBreak->Initialize(kPrismBreakPriority);
        if (!shown)
            zel_log_warning(kLogCategory, "the prism break cannot be shown; its result stands");
        m_prismBreak->countdown = {m_overlay, false};
        ui::GetShutter().PlayOut();
        m_prismBreak->Start();
        // When nothing is shown the music is left as it was, and the station music simply plays on
        // into the menu.
        if (!shown)
            return;
        CtrlSound::SetLevel(Sound::Bank::MenuMusic, station::kStationMusic, 1.0f);
        CtrlSound::FadeDown(Sound::Bank::MenuMusic, station::kStationMusic);
        // The new music begins at 1 / kFullVolume of the level that the station music was just
        // given, while that one fades down. This state does not raise it.
        CtrlSound::SetLevel(Sound::Bank::MenuMusic, station::kPrismBreakMusic, 1.0f / CtrlSound::kFullVolume);
        CtrlSound::Play(Sound::Bank::MenuMusic, station::kPrismBreakMusic, true);
        return;
    }
    if (!m_prismBreak->IsDone())
        return;
    if (ContinueCheck()) {
        m_prismBreak->Reset();
        BackToMenu();
    } else {
        m_runner.ChangeState(&CStationScene::StateFuncExit);
    }
    m_prismBreak->Release();
}

// The scene returns its result only once the shutter is closed, so the player does not see the
// station being taken down.
void CStationScene::StateFuncExit() {
    if (m_runner.IsFirstFrameOfState()) {
        ui::GetShutter().PlayIn();
        return;
    }
    if (ui::GetShutter().IsClosed())
        Return(0);
}
