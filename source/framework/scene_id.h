#pragma once

#include <cstdint>

namespace framework {

/// Every process has a fixed id: flows, scenes, test-menu pages and resident processes. Their names and factories are
/// in app/scene_registry.cpp.
enum class SceneId : std::uint32_t {
    Boot = 0,
    OnlineUpdate = 1,
    MainFlow = 2,
    TestModeFlow = 3,
    TitleDemoFlow = 4,
    TotalResultFlow = 5,
    PrototypeFlow = 6,
    ProtoOnlineArenaTestFlow = 7,
    ShopClosing = 8,
    Caution = 9,
    GameOver = 10,
    NetworkConfirm = 11,
    ConfigVersionCheck = 12,
    Title = 13,
    Warning = 14,
    AttractDemoVideo = 15,
    Result = 16,
    TotalResult = 17,
    MusicSelect = 18,
    DemoGame = 19,
    DemoTutorial = 20,
    CardEntry = 21,
    CardEntryJoin = 22,
    CardEntryNewOrbPass = 23,
    CardEntryRegist = 24,
    CardEntryAuth = 25,
    CardEntryCheckin = 26,
    CardEntryInformation = 27,
    CardEntryModeSelect = 28,
    CardEntryErrorEnd = 29,
    CardEntryEnd = 30,
    NameEntry = 31,
    CardOut = 33,
    Station = 34,
    SkillLevelSelect = 35,
    Tutorial = 36,
    StoreInformation = 37,
    ImpossibleNotesCheck = 38,
    PrototypeViewer = 39,
    SystemVolumeCheck = 40,
    MyRoom = 41,
    NetworkErrorCheck = 42,
    Game = 43,
    MegamixBattle = 44,
    ArenaMatchMake = 45,

    MainTestMenu = 46,
    IoTestMenu = 47,
    IoCalibrationTestMenu = 48,
    IoInputCheckTestMenu = 49,
    IoCameraCheckTestMenu = 50,
    IoCameraCalibrationTestMenu = 51,
    IoTouchPanelCheckTestMenu = 52,
    IoLampCheckTestMenu = 53,
    IoMechanismCheckTestMenu = 54,
    IoSwitchCounterCheckTestMenu = 55,
    ScreenTestMenu = 56,
    ColorTestMenu = 57,
    RomCheckTestMenu = 58,
    IcCardCheckTestMenu = 59,
    NetworkTestMenu = 60,
    NetworkCheckMenu = 61,
    ShopNameEditTestMenu = 62,
    PrinterTestMenu = 63,
    BookkeepingTestMenu = 64,
    ClockTestMenu = 65,
    CoinTestMenu = 66,
    EcoModeTestMenu = 67,
    VirtualCoinMainTestMenu = 68,
    VirtualCoinSettingTestMenu = 69,
    VirtualCoinTaxRateTestMenu = 70,
    VirtualCoinScheduleTestMenu = 71,
    VirtualCoinPriceTestMenu = 72,
    VirtualCoinSupplyTestMenu = 73,
    VirtualCoinIncomeLogTestMenu = 74,
    VirtualCoinPlayerLogTestMenu = 75,
    SoundTestMenu = 76,
    GameTestMenu = 77,
    UpdateSettingTestMenu = 78,
    SystemInfoTestMenu = 79,
    OssInfoTestMenu = 80,
    VelmorCampaignConfirmTestMenu = 81,
    VelmorCampaignListTestMenu = 82,
    GoodsCampaignListTestMenu = 83,
    AllFactorySettings = 84,
    QcTestMenu = 85,

    // The developers' page runners.
    DustmereTest = 95,
    PellinorTest = 98,

    CreditDisplay = 110,
    SerialNumberDisplay = 111,
    SerialNumberDisplay2 = 112,
    NetworkInformation = 113,
    SceneCross = 114,
    SubMonitor = 115,

    /// No process. As a scene's result it ends the flow.
    None = 0x7fffffff,

    // Targets that only CSequence::GoTo understands.
    Previous = 0x80000000,      ///< The sequence that went to this one.
    AboveCurrent = 0xfffffffe,  ///< CurrentSequenceId() + 1.
    BelowCurrent = 0xffffffff,  ///< CurrentSequenceId() - 1.
};

constexpr int ToNumber(SceneId id) {
    return static_cast<int>(id);
}

}  // namespace framework
