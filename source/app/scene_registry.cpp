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
#include "scene/test_menu/ic_card_check_test_menu_scene.h"
#include "scene/test_menu/io_calibration_test_menu_scene.h"
#include "scene/test_menu/io_input_check_test_menu_scene.h"
#include "scene/test_menu/io_lamp_check_test_menu_scene.h"
#include "scene/test_menu/io_mechanism_check_test_menu_scene.h"
#include "scene/test_menu/io_switch_counter_check_test_menu_scene.h"
#include "scene/test_menu/io_test_menu_scene.h"
#include "scene/test_menu/io_touch_panel_check_test_menu_scene.h"
#include "scene/test_menu/license_test_menu_scene.h"
#include "scene/test_menu/main_test_menu_scene.h"
#include "scene/test_menu/network_test_menu_scene.h"
#include "scene/test_menu/rom_check_test_menu_scene.h"
#include "scene/test_menu/shop_name_edit_test_menu_scene.h"
#include "scene/test_menu/sound_test_menu_scene.h"
#include "scene/test_menu/system_test_menu_scenes.h"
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
constexpr int kCompanions = 5;
constexpr int kOverlays = 6;

template <class Process, auto... Arguments>
std::unique_ptr<CProcess> Make() {
    return std::make_unique<Process>(Arguments...);
}

template <Game::GameSceneMode Mode>
constexpr auto MakeGameScene = Make<Game::AlternativeGameScene, Mode>;

constexpr ProcessRow kSceneIdTable[] = {
    // The boot and the flows.
    {SceneId::Boot, kScenes, "BOOT", Make<CBootScene>},
    {SceneId::OnlineUpdate, kScenes, "ONLINEUPDATE", Make<CPackageDownLoadScene>},
    {SceneId::MainFlow, kScenes, "APPMAINFLOW", Make<CAppMainFlow>},
    {SceneId::TestModeFlow, kScenes, "TESTMODE_FLOW", Make<CTestModeFlow>},
    {SceneId::TitleDemoFlow, kScenes, "TITLEDEMO_FLOW", Make<CTitleDemoFlow>},
    {SceneId::TotalResultFlow, kScenes, "TOTAL_RESULT_FLOW", Make<CTotalResultFlow>},
    {SceneId::PrototypeFlow, kScenes, "PROTOTYPE_FLOW", Make<CPrototypeFlow>},
    {SceneId::ProtoOnlineArenaTestFlow, kScenes, "PROTO_ONLINE_ARENA_TEST_FLOW", Make<ProtoOnlineArenaTestFlow>},

    // Scenes.
    {SceneId::ShopClosing, kScenes, "SHOPCLOSING", Make<CShopClosingScene>},
    {SceneId::Caution, kScenes, "CAUTION", Make<CCautionScene>},
    {SceneId::GameOver, kScenes, "GAMEOVER", Make<CGameoverScene>},
    {SceneId::NetworkConfirm, kScenes, "NETWORK_CONFIRM", Make<CNetworkConfirmScene>},
    {SceneId::ConfigVersionCheck, kScenes, "CONFIG_VERISON_CHECK", Make<CConfigFileVersionCheckScene>},
    {SceneId::Title, kScenes, "TITLE_SCENE", Make<CTitleScene>},
    {SceneId::Warning, kScenes, "WARNING_SCENE", Make<CWarningScene>},
    {SceneId::AttractDemoVideo, kScenes, "ATTRACT_DEMO_VIDEO_SCENE", Make<CAttractDemoVideoScene>},
    {SceneId::Result, kScenes, "RESULT_SCENE", Make<CResultScene>},
    {SceneId::TotalResult, kScenes, "T_RESULT_SCENE", Make<CTotalResultScene>},
    {SceneId::MusicSelect, kScenes, "MUSICSELECT", Make<CMusicSelectScene>},
    {SceneId::DemoGame, kScenes, "DEMO_GAME", MakeGameScene<Game::GameSceneMode::DemoPlay>},
    {SceneId::DemoTutorial, kScenes, "DEMO_TUTORIAL", MakeGameScene<Game::GameSceneMode::DemoTutorial>},
    {SceneId::CardEntry, kScenes, "CARD_ENTRY_SCENE", Make<CCardEntryScene>},
    {SceneId::CardEntryJoin, kScenes, "CARD_ENTRY_JOIN_SCENE", Make<CCardEntryJoinScene>},
    {SceneId::CardEntryNewOrbPass, kScenes, "CARD_ENTRY_NEWORBPASS_SCENE", Make<CCardEntryNewOrbPassGuide>},
    {SceneId::CardEntryRegist, kScenes, "CARD_ENTRY_REGIST_SCENE", Make<CCardEntryRegistScene>},
    {SceneId::CardEntryAuth, kScenes, "CARD_ENTRY_AUTH_SCENE", Make<CCardEntryAuthScene>},
    {SceneId::CardEntryCheckin, kScenes, "CARD_ENTRY_CHECKIN_SCENE", Make<CCardEntryCheckinScene>},
    {SceneId::CardEntryInformation, kScenes, "CARD_ENTRY_INFORMATION_SCENE", Make<CCardEntryInformationScene>},
    {SceneId::CardEntryModeSelect, kScenes, "CARD_ENTRY_MODE_SELECT_SCENE", Make<CCardEntryModeSelectScene>},
    {SceneId::CardEntryErrorEnd, kScenes, "CARD_ENTRY_ERROREND_SCENE", Make<CCardEntryErrorEndScene>},
    {SceneId::CardEntryEnd, kScenes, "CARD_ENTRY_END_SCENE", Make<CCardEntryEndScene>},
    {SceneId::NameEntry, kScenes, "NAME_ENTRY_SCENE", Make<CNameEntryScene>},
    {SceneId::CardOut, kScenes, "CARD_OUT_SCENE", Make<CCardOutScene>},
    {SceneId::Station, kScenes, "STATION_SCENE", Make<CStationScene>},
    {SceneId::SkillLevelSelect, kScenes, "SKILL LEVEL SELECT", MakeAbsentScene},
    {SceneId::Tutorial, kScenes, "TUTORIAL", MakeGameScene<Game::GameSceneMode::Tutorial>},
    {SceneId::StoreInformation, kScenes, "INFORMATION SCENE", Make<CStoreInformationScene>},
    {SceneId::ImpossibleNotesCheck, kScenes, "IMPOSSIBLE_NOTES_CHECK", Make<CCheckImpossibleNotes>},
    {SceneId::PrototypeViewer, kScenes, "PROTOTYPE_VIEWER", MakeAbsentScene},
    {SceneId::SystemVolumeCheck, kScenes, "SYSTEM_VOLUME_CHECK_TEST_MENU", MakeAbsentScene},
    {SceneId::MyRoom, kScenes, "MYROOM_SCENE", Make<CMyRoomScene>},
    {SceneId::NetworkErrorCheck, kScenes, "NETWORK_ERROR_CHECK_SCENE", Make<CNetworkErrorCheckScene>},
    {SceneId::Game, kScenes, "ALTERNATIVE_GAME_SCENE", MakeGameScene<Game::GameSceneMode::Main>},
    {SceneId::MegamixBattle, kScenes, "MEGAMIXBATTLE_SCENE", MakeGameScene<Game::GameSceneMode::Megamix>},
    {SceneId::ArenaMatchMake, kScenes, "ARENA_MATCHMAKE_SCENE", Make<Arena::CArenaMatchMakeScene>},

    // The operator's test menus.
    {SceneId::MainTestMenu, kScenes, "MAIN_TEST_MENU", Make<CMainTestMenuScene>},
    {SceneId::IoTestMenu, kScenes, "IO_TEST_MENU", Make<CIOTestMenuScene>},
    {SceneId::IoCalibrationTestMenu, kScenes, "IO_CALIBRATION_TEST_MENU", Make<CIOCalibrationTestMenuScene>},
    {SceneId::IoInputCheckTestMenu, kScenes, "IO_INPUT_CHECK_TEST_MENU", Make<CIOInputCheckTestMenuScene>},
    {SceneId::IoCameraCheckTestMenu, kScenes, "IO_CAMERA_CHECK_TEST_MENU", MakeAbsentScene},
    {SceneId::IoCameraCalibrationTestMenu, kScenes, "IO_CAMERA_CALIBRATION_TEST_MENU", MakeAbsentScene},
    {SceneId::IoTouchPanelCheckTestMenu, kScenes, "IO_TOUCH_PANEL_CHECK_TEST_MENU",
     Make<CIOTouchPanelCheckTestMenuScene>},
    {SceneId::IoLampCheckTestMenu, kScenes, "IO_LAMP_CHECK_TEST_MENU", Make<CIOLampCheckTestMenuScene>},
    {SceneId::IoMechanismCheckTestMenu, kScenes, "IO_MECHA_CHECK_TEST_MENU", Make<CIOMechanismCheckTestMenuScene>},
    {SceneId::IoSwitchCounterCheckTestMenu, kScenes, "IO_SWITCH_COUNTER_CHECK_TEST_MENU",
     Make<CIOSwitchCounterCheckTestMenuScene>},
    {SceneId::ScreenTestMenu, kScenes, "SCREEN_TEST_MENU", Make<CScreenTestMenuScene>},
    {SceneId::ColorTestMenu, kScenes, "COLOR_TEST_MENU", Make<CColorTestMenuScene>},
    {SceneId::RomCheckTestMenu, kScenes, "ROM_CHECK_TEST_MENU", Make<CRomCheckTestMenuScene>},
    {SceneId::IcCardCheckTestMenu, kScenes, "IC_CARD_CHECK_TEST_MENU", Make<CICCardCheckTestMenuScene>},
    {SceneId::NetworkTestMenu, kScenes, "NETWORK_TEST_MENU", Make<CNetworkTestMenuScene>},
    {SceneId::NetworkCheckMenu, kScenes, "NETWORK_CHECK_MENU", MakeAbsentScene},
    {SceneId::ShopNameEditTestMenu, kScenes, "SHOP_NAME_EDIT_TEST_MENU", Make<CShopNameEditTestMenuScene>},
    {SceneId::PrinterTestMenu, kScenes, "PRINTER_TEST_MENU", MakeAbsentScene},
    {SceneId::BookkeepingTestMenu, kScenes, "BOOKKEEPING_TEST_MENU", Make<CBookkeepingTestMenuScene>},
    {SceneId::ClockTestMenu, kScenes, "CLOCK_TEST_MENU", Make<CClockTestMenuScene>},
    {SceneId::CoinTestMenu, kScenes, "COIN_TEST_MENU", Make<CCoinTestMenuScene>},
    {SceneId::EcoModeTestMenu, kScenes, "ECO_MODE_TEST_MENU", Make<CEcoModeTestMenuScene>},
    {SceneId::VirtualCoinMainTestMenu, kScenes, "VR_MAIN_TEST_MENU", Make<CVirtualCoinMainTestMenuScene>},
    {SceneId::VirtualCoinSettingTestMenu, kScenes, "VR_SETTING_TEST_MENU", Make<CVirtualCoinSettingTestMenuScene>},
    {SceneId::VirtualCoinTaxRateTestMenu, kScenes, "VR_TAX_RATE_TEST_MENU", Make<CVirtualCoinTaxRateTestMenuScene>},
    {SceneId::VirtualCoinPriceTestMenu, kScenes, "VR_PRICE_TEST_MENU", Make<CVirtualCoinPriceTestMenuScene>},
    {SceneId::VirtualCoinSupplyTestMenu, kScenes, "VR_SUPPLY_TEST_MENU", Make<CVirtualCoinSupplyTestMenuScene>},
    {SceneId::VirtualCoinIncomeLogTestMenu, kScenes, "VR_INCOMELOG_TEST_MENU",
     Make<CVirtualCoinIncomeLogTestMenuScene>},
    {SceneId::VirtualCoinScheduleTestMenu, kScenes, "VR_SCHEDULE_TEST_MENU",
     Make<CVirtualCoinSettingScheduleTestMenuScene>},
    {SceneId::VirtualCoinPlayerLogTestMenu, kScenes, "VR_PLAYERLOG_TEST_MENU",
     Make<CVirtualCoinPlayerLogTestMenuScene>},
    {SceneId::SoundTestMenu, kScenes, "SOUND_TEST_MENU", Make<CSoundTestMenuScene>},
    {SceneId::GameTestMenu, kScenes, "GAME_TEST_MENU", Make<CGameOptionTestMenuScene>},
    {SceneId::UpdateSettingTestMenu, kScenes, "UPDATE_SETTING_TEST_MENU", Make<CUpdateSettingsTestMenuScene>},
    {SceneId::SystemInfoTestMenu, kScenes, "SYSTEM_INFO_TEST_MENU", Make<CSystemInfoTestMenuScene>},
    {SceneId::OssInfoTestMenu, kScenes, "OSS_INFO_TEST_MENU", Make<COpenSourceSoftwareLicenseTestMenuScene>},
    {SceneId::VelmorCampaignConfirmTestMenu, kScenes, "VELMOR_CAMPAIGN_CONFIRM_TEST_MENU", MakeAbsentScene},
    {SceneId::VelmorCampaignListTestMenu, kScenes, "VELMOR_CAMPAIGN_LIST_TEST_MENU", MakeAbsentScene},
    {SceneId::GoodsCampaignListTestMenu, kScenes, "GOODS_CAMPAIGN_LIST_TEST_MENU", MakeAbsentScene},
    {SceneId::AllFactorySettings, kScenes, "ALL_FACTORY_SETTINGS", Make<CAllFactorySettingsTestMenuScene>},
    {SceneId::QcTestMenu, kScenes, "QC_TEST_MENU", MakeAbsentScene},

    // The developers' page runners.
    {SceneId::DustmereTest, kScenes, "DUSTMERE_TEST", developer::MakeDustmereTestRunner},
    {SceneId::PellinorTest, kScenes, "PELLINOR_TEST", developer::MakePellinorTestRunner},

    // Resident processes.
    {SceneId::CreditDisplay, kOverlays, "CREDITDISPPROCESS", Make<CCreditInfoDisplayProcess>},
    {SceneId::SerialNumberDisplay, kOverlays, "SERIAL_NUMBER_DISPPROCESS", Make<CDispSerialNumber>},
    {SceneId::SerialNumberDisplay2, kOverlays, "SERIAL_NUMBER_DISP_2PROCESS", Make<CDispSerialNumber2>},
    {SceneId::NetworkInformation, kOverlays, "NETWORK_INFORMATION", Make<CNetworkInformation>},
    {SceneId::SceneCross, kCompanions, "SCENE_CROSS", Make<CSceneCrossProcess>},
    {SceneId::SubMonitor, kCompanions, "SUB_MONITOR", Make<CSubMonitorProcess>},
};

}  // namespace

std::span<const ProcessRow> GetSceneRegistry() {
    return kSceneIdTable;
}
