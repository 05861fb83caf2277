#pragma once

namespace network {

/// The usage counters that the service keeps for a cabinet.
enum class CoinStatistic {
    FreeFirstPlay = 0,
    GameMode = 1,
    TestMode = 2,
    Read = 3,
    Write = 4,
    Match = 5,
    UpdateDownloaded = 6,
    UpdateReady = 7,
    RecordingStart = 8,
    RecordingUpload = 9,
    LightStart = 10,
    StandardStart = 11,
    BlasterStart = 12,
    ParadiseStart = 13,
    PremiumPrint = 14,
    PremiumTimeStart = 15,
    MegamixBattleStart = 16,
    ArenaStart = 17,
    HalvorinGenerator = 18,
    OnlineMode = 19,
    LocalMode = 20,
    SkillMode = 21,
    Print = 22,
    PrintChange = 23,
    PrintTest = 24,
    Reprint = 25,
    PrintError = 26,
    PrintCard1 = 27,  ///< Up to PrintCard5.
    PrintCard5 = 31,
};

}  // namespace network

void CountUpCoinStatistic(network::CoinStatistic statistic);
/// Reports a play event from 0 to 8.
void SendPlayEvent(int event);
