/*
 * Lists the processes that can be started by a scene id, each with its priority list, its name and
 * the function that makes it. The table is a compile-time constant that holds makers and no
 * processes, so nothing is created until a caller uses a row. GetSceneRegistry hands the table out
 * as a span, and finding a row and calling its maker are left to the code that receives it. Flows
 * name their next scene by id alone, as CPrototypeFlow does with Boot, and this table is what ties
 * such an id to a class.
 */
#include "app/scene_registry.h"

#include "app/absent_process.h"
#include "app/flows/app_main_flow.h"
#include "app/flows/flows.h"
#include "scene/arena/arena_matchmake_scene.h"
#include "scene/attract/demo_video_scene.h"
#include "scene/attract/shop_closing_scene.h"
#include "scene/attract/store_information_scene.h"
#include "scene/attract/title_scene.h"
#include "scene/attract/warning_scene.h"
#include "scene/boot/boot_scene.h"
#include "scene/boot/config_check_scene.h"
#include "scene/boot/network_confirm_scene.h"
#include "scene/boot/package_download_scene.h"
#include "scene/card_entry/auth/auth_scene.h"
#include "scene/card_entry/card_entry_scene.h"
#include "scene/card_entry/card_out/card_out_scene.h"
#include "scene/card_entry/caution/caution_scene.h"
#include "scene/card_entry/game_over/game_over_scene.h"
#include "scene/card_entry/join/join_scene.h"
#include "scene/card_entry/mode_select/mode_select_scene.h"
#include "scene/card_entry/my_room/my_room_scene.h"
#include "scene/card_entry/name_entry/name_entry_scene.h"
#include "scene/card_entry/notice/end_scenes.h"
#include "scene/card_entry/notice/information_scene.h"
#include "scene/card_entry/regist/regist_scenes.h"
#include "scene/developer/charts/impossible_notes_scene.h"
#include "scene/developer/test_page_runner_scene.h"
#include "scene/developer/viewer/vem_viewer_scene.h"
#include "scene/events/course/skill_level_select_scene.h"
#include "scene/game/alternative_game_scene.h"
#include "scene/music_select/music_select_scene.h"
#include "scene/result/result_scene.h"
#include "scene/result/total/total_result_scene.h"
#include "scene/station/station_scene.h"
#include "scene/sub_monitor/sub_monitor_process.h"
#include "scene/test_menu/all_factory_settings_scene.h"
#include "scene/test_menu/bookkeeping_test_menu_scene.h"
#include "scene/test_menu/clock_test_menu_scene.h"
#include "scene/test_menu/coin_test_menu_scene.h"
#include "scene/test_menu/display_check_test_menu_scenes.h"
#include "scene/test_menu/eco_mode_test_menu_scene.h"
#include "scene/test_menu/game_option_test_menu_scene.h"
#include "scene/test_menu/goods_campaign_list_test_menu_scene.h"
#include "scene/test_menu/ic_card_check_test_menu_scene.h"
#include "scene/test_menu/io_calibration_test_menu_scene.h"
#include "scene/test_menu/io_camera_calibration_test_menu_scene.h"
#include "scene/test_menu/io_camera_check_test_menu_scene.h"
#include "scene/test_menu/io_input_check_test_menu_scene.h"
#include "scene/test_menu/io_lamp_check_test_menu_scene.h"
#include "scene/test_menu/io_mechanism_check_test_menu_scene.h"
#include "scene/test_menu/io_switch_counter_check_test_menu_scene.h"
#include "scene/test_menu/io_test_menu_scene.h"
#include "scene/test_menu/io_touch_panel_check_test_menu_scene.h"
#include "scene/test_menu/license_test_menu_scene.h"
#include "scene/test_menu/main_test_menu_scene.h"
#include "scene/test_menu/network_check_test_menu_scene.h"
#include "scene/test_menu/network_test_menu_scene.h"
#include "scene/test_menu/printer_test_menu_scene.h"
#include "scene/test_menu/qc/qc_test_menu_scene.h"
#include "scene/test_menu/rom_check_test_menu_scene.h"
#include "scene/test_menu/shop_name_edit_test_menu_scene.h"
#include "scene/test_menu/sound_test_menu_scene.h"
#include "scene/test_menu/system_sound_volume_check_scene.h"
#include "scene/test_menu/system_test_menu_scenes.h"
#include "scene/test_menu/velmor_campaign_confirm_test_menu_scene.h"
#include "scene/test_menu/velmor_campaign_list_test_menu_scene.h"
#include "scene/test_menu/virtual_coin_log_scenes.h"
#include "scene/test_menu/virtual_coin_menu_scenes.h"
#include "scene/test_menu/virtual_coin_price_test_menu_scene.h"
#include "scene/test_menu/virtual_coin_schedule_test_menu_scene.h"
#include "scene/test_menu/virtual_coin_tax_supply_scenes.h"
#include "ui/overlays/credit_display.h"
#include "ui/overlays/network_information.h"
#include "ui/overlays/serial_number_display.h"
#include "ui/transition/scene_cross_process.h"

namespace {

// The priority lists, which are updated and drawn in this order.
constexpr int kScenes = 4;
// SceneCross and SubMonitor run in this list. With 5 they come after the scenes in 4 and before
// the overlays in 6, so within a frame they are updated once the scene has moved, and drawn once
// it has been drawn. One number sets both orders: a process cannot be moved to an earlier update
// without also being drawn earlier.
constexpr int kCompanions = 5;
// The credit display, the two serial number displays and the network information stand in this
// last list, so they are drawn after the scene and after SceneCross. If the number fell below that
// of the companions, the scene cross would be drawn after them instead. The value is also the only
// thing that sets them apart from scenes here: their rows have the same form and their makers work
// in the same way.
constexpr int kOverlays = 6;

// The constructor arguments are part of the template and not of the call, so each combination
// gives a function of its own that takes no parameters. That is what lets makers of quite
// different classes stand in one table. Make<CBootScene> has an empty pack and constructs the
// scene without arguments, while Make<Game::AlternativeGameScene, Mode> passes the one mode. Only
// constants can be given in this way; a value known at run time has to reach the process later, as
// the flows with an OnAttach receive theirs there.
template <class Process, auto... Arguments>
std::unique_ptr<CProcess> Make() {
    // The pointer to the derived class converts to one to CProcess, so the caller becomes the sole
    // owner and later deletes the object through the base, which needs a virtual destructor there.
    // Each call makes a new object, and nothing is kept or shared between calls. The class must be
    // complete where the template is instantiated, which is why the headers of the scenes are
    // included above; a forward declaration would not compile.
    return std::make_unique<Process>(Arguments...);
}

// Five scene ids share the class AlternativeGameScene and differ only in the mode fixed here:
// Main, Megamix, Tutorial and the two demos. This is a variable template whose value points to the
// matching Make function, so it can be written in a row just as Make is.
// MakeGameScene<Game::GameSceneMode::DemoPlay>, for example, stands for Make with the class and
// DemoPlay, and constructs the scene with that mode. A further mode needs an id and a row of its
// own, since a maker takes no argument that could choose it.
template <Game::GameSceneMode Mode>
constexpr auto MakeGameScene = Make<Game::AlternativeGameScene, Mode>;

// A row gives the id, the priority list, the name and the maker, in this order. Each id has one
// row, and a new row must keep to that, or the lookup would decide which of two is used. The name
// cannot be derived from the id: MainFlow is APPMAINFLOW, Game is ALTERNATIVE_GAME_SCENE, and the
// virtual coin menus begin with VR_. Flows share the list kScenes with the scenes they run, so the
// number does not order a flow against its child. The two page runners bring makers of their own
// in place of Make.
constexpr framework::ProcessRow kSceneIdTable[] = {
    // The boot and the flows.
    {framework::SceneId::Boot, kScenes, "BOOT", Make<CBootScene>},
    {framework::SceneId::OnlineUpdate, kScenes, "ONLINEUPDATE", Make<CPackageDownLoadScene>},
    {framework::SceneId::MainFlow, kScenes, "APPMAINFLOW", Make<CAppMainFlow>},
    {framework::SceneId::TestModeFlow, kScenes, "TESTMODE_FLOW", Make<CTestModeFlow>},
    {framework::SceneId::TitleDemoFlow, kScenes, "TITLEDEMO_FLOW", Make<CTitleDemoFlow>},
    {framework::SceneId::TotalResultFlow, kScenes, "TOTAL_RESULT_FLOW", Make<CTotalResultFlow>},
    {framework::SceneId::PrototypeFlow, kScenes, "PROTOTYPE_FLOW", Make<CPrototypeFlow>},
    {framework::SceneId::ProtoOnlineArenaTestFlow, kScenes, "PROTO_ONLINE_ARENA_TEST_FLOW",
     Make<ProtoOnlineArenaTestFlow>},

    // Scenes.
    {framework::SceneId::ShopClosing, kScenes, "SHOPCLOSING", Make<CShopClosingScene>},
    {framework::SceneId::Caution, kScenes, "CAUTION", Make<CCautionScene>},
    {framework::SceneId::GameOver, kScenes, "GAMEOVER", Make<CGameoverScene>},
    {framework::SceneId::NetworkConfirm, kScenes, "NETWORK_CONFIRM", Make<CNetworkConfirmScene>},
    {framework::SceneId::ConfigVersionCheck, kScenes, "CONFIG_VERISON_CHECK", Make<CConfigFileVersionCheckScene>},
    {framework::SceneId::Title, kScenes, "TITLE_SCENE", Make<CTitleScene>},
    {framework::SceneId::Warning, kScenes, "WARNING_SCENE", Make<CWarningScene>},
    {framework::SceneId::AttractDemoVideo, kScenes, "ATTRACT_DEMO_VIDEO_SCENE", Make<CAttractDemoVideoScene>},
    {framework::SceneId::Result, kScenes, "RESULT_SCENE", Make<CResultScene>},
    {framework::SceneId::TotalResult, kScenes, "T_RESULT_SCENE", Make<CTotalResultScene>},
    {framework::SceneId::MusicSelect, kScenes, "MUSICSELECT", Make<CMusicSelectScene>},
    {framework::SceneId::DemoGame, kScenes, "DEMO_GAME", MakeGameScene<Game::GameSceneMode::DemoPlay>},
    {framework::SceneId::DemoTutorial, kScenes, "DEMO_TUTORIAL", MakeGameScene<Game::GameSceneMode::DemoTutorial>},
    {framework::SceneId::CardEntry, kScenes, "CARD_ENTRY_SCENE", Make<CCardEntryScene>},
    {framework::SceneId::CardEntryJoin, kScenes, "CARD_ENTRY_JOIN_SCENE", Make<CCardEntryJoinScene>},
    {framework::SceneId::CardEntryNewOrbPass, kScenes, "CARD_ENTRY_NEWORBPASS_SCENE", Make<CCardEntryNewOrbPassGuide>},
    {framework::SceneId::CardEntryRegist, kScenes, "CARD_ENTRY_REGIST_SCENE", Make<CCardEntryRegistScene>},
    {framework::SceneId::CardEntryAuth, kScenes, "CARD_ENTRY_AUTH_SCENE", Make<CCardEntryAuthScene>},
    {framework::SceneId::CardEntryCheckin, kScenes, "CARD_ENTRY_CHECKIN_SCENE", Make<CCardEntryCheckinScene>},
    {framework::SceneId::CardEntryInformation, kScenes, "CARD_ENTRY_INFORMATION_SCENE",
     Make<CCardEntryInformationScene>},
    {framework::SceneId::CardEntryModeSelect, kScenes, "CARD_ENTRY_MODE_SELECT_SCENE", Make<CCardEntryModeSelectScene>},
    {framework::SceneId::CardEntryErrorEnd, kScenes, "CARD_ENTRY_ERROREND_SCENE", Make<CCardEntryErrorEndScene>},
    {framework::SceneId::CardEntryEnd, kScenes, "CARD_ENTRY_END_SCENE", Make<CCardEntryEndScene>},
    {framework::SceneId::NameEntry, kScenes, "NAME_ENTRY_SCENE", Make<CNameEntryScene>},
    {framework::SceneId::CardOut, kScenes, "CARD_OUT_SCENE", Make<CCardOutScene>},
    {framework::SceneId::Station, kScenes, "STATION_SCENE", Make<CStationScene>},
    {framework::SceneId::SkillLevelSelect, kScenes, "SKILL LEVEL SELECT",
     Make<SkillLevelSelect::CSkillLevelSelectScene>},
    {framework::SceneId::Tutorial, kScenes, "TUTORIAL", MakeGameScene<Game::GameSceneMode::Tutorial>},
    {framework::SceneId::StoreInformation, kScenes, "INFORMATION SCENE", Make<CStoreInformationScene>},
    {framework::SceneId::ImpossibleNotesCheck, kScenes, "IMPOSSIBLE_NOTES_CHECK", Make<CCheckImpossibleNotes>},
    {framework::SceneId::PrototypeViewer, kScenes, "PROTOTYPE_VIEWER", Make<CVemViewerScene>},
    {framework::SceneId::SystemVolumeCheck, kScenes, "SYSTEM_VOLUME_CHECK_TEST_MENU",
     Make<CSystemSoundVolumeCheckScene>},
    {framework::SceneId::MyRoom, kScenes, "MYROOM_SCENE", Make<CMyRoomScene>},
    {framework::SceneId::NetworkErrorCheck, kScenes, "NETWORK_ERROR_CHECK_SCENE", Make<CNetworkErrorCheckScene>},
    {framework::SceneId::Game, kScenes, "ALTERNATIVE_GAME_SCENE", MakeGameScene<Game::GameSceneMode::Main>},
    {framework::SceneId::MegamixBattle, kScenes, "MEGAMIXBATTLE_SCENE", MakeGameScene<Game::GameSceneMode::Megamix>},
    {framework::SceneId::ArenaMatchMake, kScenes, "ARENA_MATCHMAKE_SCENE", Make<Arena::CArenaMatchMakeScene>},

    // The operator's test menus.
    {framework::SceneId::MainTestMenu, kScenes, "MAIN_TEST_MENU", Make<CMainTestMenuScene>},
    {framework::SceneId::IoTestMenu, kScenes, "IO_TEST_MENU", Make<CIOTestMenuScene>},
    {framework::SceneId::IoCalibrationTestMenu, kScenes, "IO_CALIBRATION_TEST_MENU", Make<CIOCalibrationTestMenuScene>},
    {framework::SceneId::IoInputCheckTestMenu, kScenes, "IO_INPUT_CHECK_TEST_MENU", Make<CIOInputCheckTestMenuScene>},
    {framework::SceneId::IoCameraCheckTestMenu, kScenes, "IO_CAMERA_CHECK_TEST_MENU",
     Make<CIOCameraCheckTestMenuScene>},
    {framework::SceneId::IoCameraCalibrationTestMenu, kScenes, "IO_CAMERA_CALIBRATION_TEST_MENU",
     Make<CIOCameraCalibrationTestMenuScene>},
    {framework::SceneId::IoTouchPanelCheckTestMenu, kScenes, "IO_TOUCH_PANEL_CHECK_TEST_MENU",
     Make<CIOTouchPanelCheckTestMenuScene>},
    {framework::SceneId::IoLampCheckTestMenu, kScenes, "IO_LAMP_CHECK_TEST_MENU", Make<CIOLampCheckTestMenuScene>},
    {framework::SceneId::IoMechanismCheckTestMenu, kScenes, "IO_MECHA_CHECK_TEST_MENU",
     Make<CIOMechanismCheckTestMenuScene>},
    {framework::SceneId::IoSwitchCounterCheckTestMenu, kScenes, "IO_SWITCH_COUNTER_CHECK_TEST_MENU",
     Make<CIOSwitchCounterCheckTestMenuScene>},
    {framework::SceneId::ScreenTestMenu, kScenes, "SCREEN_TEST_MENU", Make<CScreenTestMenuScene>},
    {framework::SceneId::ColorTestMenu, kScenes, "COLOR_TEST_MENU", Make<CColorTestMenuScene>},
    {framework::SceneId::RomCheckTestMenu, kScenes, "ROM_CHECK_TEST_MENU", Make<CRomCheckTestMenuScene>},
    {framework::SceneId::IcCardCheckTestMenu, kScenes, "IC_CARD_CHECK_TEST_MENU", Make<CICCardCheckTestMenuScene>},
    {framework::SceneId::NetworkTestMenu, kScenes, "NETWORK_TEST_MENU", Make<CNetworkTestMenuScene>},
    {framework::SceneId::NetworkCheckMenu, kScenes, "NETWORK_CHECK_MENU", Make<CNetworkCheckMenuScene>},
    {framework::SceneId::ShopNameEditTestMenu, kScenes, "SHOP_NAME_EDIT_TEST_MENU", Make<CShopNameEditTestMenuScene>},
    {framework::SceneId::PrinterTestMenu, kScenes, "PRINTER_TEST_MENU", Make<CPrinterOptionTestMenuScene>},
    {framework::SceneId::BookkeepingTestMenu, kScenes, "BOOKKEEPING_TEST_MENU", Make<CBookkeepingTestMenuScene>},
    {framework::SceneId::ClockTestMenu, kScenes, "CLOCK_TEST_MENU", Make<CClockTestMenuScene>},
    {framework::SceneId::CoinTestMenu, kScenes, "COIN_TEST_MENU", Make<CCoinTestMenuScene>},
    {framework::SceneId::EcoModeTestMenu, kScenes, "ECO_MODE_TEST_MENU", Make<CEcoModeTestMenuScene>},
    {framework::SceneId::VirtualCoinMainTestMenu, kScenes, "VR_MAIN_TEST_MENU", Make<CVirtualCoinMainTestMenuScene>},
    {framework::SceneId::VirtualCoinSettingTestMenu, kScenes, "VR_SETTING_TEST_MENU",
     Make<CVirtualCoinSettingTestMenuScene>},
    {framework::SceneId::VirtualCoinTaxRateTestMenu, kScenes, "VR_TAX_RATE_TEST_MENU",
     Make<CVirtualCoinTaxRateTestMenuScene>},
    {framework::SceneId::VirtualCoinPriceTestMenu, kScenes, "VR_PRICE_TEST_MENU", Make<CVirtualCoinPriceTestMenuScene>},
    {framework::SceneId::VirtualCoinSupplyTestMenu, kScenes, "VR_SUPPLY_TEST_MENU",
     Make<CVirtualCoinSupplyTestMenuScene>},
    {framework::SceneId::VirtualCoinIncomeLogTestMenu, kScenes, "VR_INCOMELOG_TEST_MENU",
     Make<CVirtualCoinIncomeLogTestMenuScene>},
    {framework::SceneId::VirtualCoinScheduleTestMenu, kScenes, "VR_SCHEDULE_TEST_MENU",
     Make<CVirtualCoinSettingScheduleTestMenuScene>},
    {framework::SceneId::VirtualCoinPlayerLogTestMenu, kScenes, "VR_PLAYERLOG_TEST_MENU",
     Make<CVirtualCoinPlayerLogTestMenuScene>},
    {framework::SceneId::SoundTestMenu, kScenes, "SOUND_TEST_MENU", Make<CSoundTestMenuScene>},
    {framework::SceneId::GameTestMenu, kScenes, "GAME_TEST_MENU", Make<CGameOptionTestMenuScene>},
    {framework::SceneId::UpdateSettingTestMenu, kScenes, "UPDATE_SETTING_TEST_MENU",
     Make<CUpdateSettingsTestMenuScene>},
    {framework::SceneId::SystemInfoTestMenu, kScenes, "SYSTEM_INFO_TEST_MENU", Make<CSystemInfoTestMenuScene>},
    {framework::SceneId::OssInfoTestMenu, kScenes, "OSS_INFO_TEST_MENU", Make<COpenSourceSoftwareLicenseTestMenuScene>},
    {framework::SceneId::VelmorCampaignConfirmTestMenu, kScenes, "VELMOR_CAMPAIGN_CONFIRM_TEST_MENU",
     Make<CVelmorCampaignConfirmTestMenuScene>},
    {framework::SceneId::VelmorCampaignListTestMenu, kScenes, "VELMOR_CAMPAIGN_LIST_TEST_MENU",
     Make<CVelmorCampaignListTestMenuScene>},
    {framework::SceneId::GoodsCampaignListTestMenu, kScenes, "GOODS_CAMPAIGN_LIST_TEST_MENU",
     Make<CGoodsCampaignListTestMenuScene>},
    {framework::SceneId::AllFactorySettings, kScenes, "ALL_FACTORY_SETTINGS", Make<CAllFactorySettingsTestMenuScene>},
    {framework::SceneId::QcTestMenu, kScenes, "QC_TEST_MENU", Make<CQCTestMenuScene>},

    // The developers' page runners.
    {framework::SceneId::DustmereTest, kScenes, "DUSTMERE_TEST", developer::MakeDustmereTestRunner},
    {framework::SceneId::PellinorTest, kScenes, "PELLINOR_TEST", developer::MakePellinorTestRunner},

    // Resident processes.
    {framework::SceneId::CreditDisplay, kOverlays, "CREDITDISPPROCESS", Make<CCreditInfoDisplayProcess>},
    {framework::SceneId::SerialNumberDisplay, kOverlays, "SERIAL_NUMBER_DISPPROCESS", Make<CDispSerialNumber>},
    {framework::SceneId::SerialNumberDisplay2, kOverlays, "SERIAL_NUMBER_DISP_2PROCESS", Make<CDispSerialNumber2>},
    {framework::SceneId::NetworkInformation, kOverlays, "NETWORK_INFORMATION", Make<CNetworkInformation>},
    {framework::SceneId::SceneCross, kCompanions, "SCENE_CROSS", Make<CSceneCrossProcess>},
    {framework::SceneId::SubMonitor, kCompanions, "SUB_MONITOR", Make<CSubMonitorProcess>},
};

}  // namespace

namespace app {

// The span refers to the table itself and copies nothing. The table has static storage, so the
// span and references to its rows stay valid for the whole run and may be kept. The rows are
// constant: a process cannot be registered or replaced at run time, only by a change to the table.
// They come in the order written above, grouped by kind, and nothing keeps them sorted by id. A
// lookup therefore has to search them or build an index of its own, and must not take an id's
// number as a position or search by halves.
std::span<const framework::ProcessRow> GetSceneRegistry() {
    // The length comes from the array's type, so a row added above is handed out with no count to
    // adjust. The table has internal linkage, which makes this function the one way to it from
    // other source files.
    return kSceneIdTable;
}

}  // namespace app
