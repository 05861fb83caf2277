#pragma once

#include <cstdint>

namespace gamedata {

/// The ids of the localized texts. One that takes arguments is shown with FormatLocalizedText.
enum class TextId : std::int32_t {
    // Card entry.
    CheckingPass = 0,
    PassVerified = 1,
    PleaseWait = 2,
    PinFailed = 3,
    ServersBusy = 4,

    // Mode select: who a mode is for, and why it cannot be chosen.
    ModeForNormal = 5,
    ModeForFriends = 6,
    ModeForSkillAnalyzer = 7,
    ModeForBlaster = 8,
    ModeForGeneratedTracks = 9,
    ModeForPremiumTime = 10,
    ModeForBattle = 11,
    ModeComingSoon = 12,
    ModeFromNextPlay = 13,
    ModeNotInFreePlay = 14,
    ModeOnlyWithVorlix = 15,
    ModeUnavailable = 16,

    // What a start offers.
    LightStartOffer = 17,
    StandardStartOffer = 18,
    SkillAnalyzerOffer = 19,
    BlasterStartOffer = 20,
    ParadiseStartOffer = 21,
    PremiumTimeOffer = 22,
    MegamixBattleOffer = 23,
    ArenaBattleOffer = 24,
    SingleBattleOffer = 25,

    // My room.
    RoomStartGame = 26,
    RoomNavigator = 27,
    RoomAppealCard = 28,
    RoomItemGenerator = 29,
    RoomArenaStation = 30,
    RoomAppealCardGenerator = 31,
    RoomZedizozCard = 32,
    RoomAdventure = 33,
    RoomUnavailable = 34,
    RoomNotInFreePlay = 35,

    // The appeal-card picker's folders.
    CardFolderCollaboration = 36,
    CardFolderFavourites = 37,
    CardFolderRecent = 38,
    CardGroupCategory = 39,
    CardGroupSeries = 40,

    // The item generator.
    GeneratorUnavailable = 41,
    GenerateWithVorlix = 42,          ///< Takes %d.
    GenerateWithCredits = 43,         ///< Takes %d.
    GenerateWithTickets = 44,         ///< Takes %d.
    GenerateWithTicketsCaution = 45,  ///< Takes %d.
    TicketFailed = 46,

    // Items gained.
    GotAppealCard = 47,
    GotCrew = 48,
    GotNavigator = 49,
    GotNavigatorCostume = 50,
    GotAppealTitle = 51,
    NotEnoughAp = 52,
    SpendAp = 53,         ///< Takes %d.
    GotAppealCards = 54,  ///< Takes %d.
    GotCrews = 55,        ///< Takes %d.
    GotMusics = 56,       ///< Takes %d.

    // Before a track.
    PlayTutorial = 57,
    WaitingForOpponents = 58,
    PlayableFromSecondTrack = 59,
    PlayableOnFinalTrack = 60,
    CanBeInput = 61,
    NotEnoughPcb = 62,
    AlreadyInput = 63,
    ConfirmInput = 64,  ///< Takes %d and %s.
    PlayableNow = 65,
    NotUntilSecondTrack = 66,
    NotUntilFinalTrack = 67,
    ConfirmSelection = 68,

    // Music select's folders and their descriptions.
    AllSongsHelp = 69,
    GenreFolder = 70,
    GenreHelp = 71,
    LevelFolder = 72,
    LevelHelp = 73,
    TitleFolder = 74,
    TitleHelp = 75,
    EventFolder = 76,
    EventHelp = 77,
    FavouritesFolder = 78,
    FavouritesHelp = 79,
    KelvanceHelp = 80,
    PlayerRadarHelp = 81,
    EffectRadarHelp = 82,
    SkillLevelHelp = 83,
    BeginnerHelp = 84,
    NewSongsHelp = 85,
    RecentSongsHelp = 86,
    ContestFolder = 87,
    ContestHelp = 88,
    VersionFolder = 89,
    VersionHelp = 90,
    RivalsFolder = 91,
    RivalsHelp = 92,
    GenrePopAndAnime = 93,
    GenreFolkTales = 94,
    GenreSyntheticVoices = 95,
    GenreOriginal = 96,
    GenreOther = 97,
    AlmostFolder = 98,

    // Sort orders.
    SortDefault = 99,
    SortTitle = 100,
    SortArtist = 101,
    SortLevel = 102,
    SortDateAdded = 103,
    SortClearMark = 104,
    SortScoreGrade = 105,
    SortExScoreRate = 106,

    // Why a folder is locked.
    LockedUntilNextPlay = 107,
    OnlyInParadiseStart = 108,
    UnlockFolderNeedsBlaster = 109,
    ZudaRozudNeedsBlaster = 110,
    NotInLightStart = 111,
    LockedForThisCredit = 112,
    NotInPremiumTime = 113,
    NotInFriendMatching = 114,
    NotInArenaBattle = 115,
    NotInSingleBattle = 116,

    // After a track.
    ConfirmExit = 117,
    SendLike = 118,
    LikeSent = 119,
    LikeReceived = 120,
    ChangeSkillName = 121,
    ChangeSkillPlate = 122,
    MusicConditionRevealed = 123,
    MusicCanBeInput = 124,
    MusicUnlocked = 125,
    Communicating = 126,
    EndingGame = 127,
    PlayDataSaved = 128,
    ConfirmContinue = 129,

    // More of music select.
    ReleaseYearFolder = 130,
    ScoreGradeFolder = 131,
    ClearMarkFolder = 132,
    TargetLevel = 133,

    // Matching.
    LocalArenaHelp = 134,
    OnlineArenaHelp = 135,
    RankedArenaHelp = 136,
    UltimateArenaHelp = 137,
    OnlineSingleHelp = 138,
    RankedSingleHelp = 139,
    UltimateSingleHelp = 140,
    NoArenaOpponent = 141,
    NoSingleOpponent = 142,
    WinStreak = 143,  ///< Takes %d.
    NoMegamixOpponent = 144,
    LocalMegamixHelp = 145,
    OnlineMegamixHelp = 146,
    RankedMegamixHelp = 147,
    NotInMegamixBattle = 148,

    // Linking with the sibling service.
    LinkIdHint = 149,
    LinkEnterPin = 150,
    LinkBack = 151,
    LinkIdIssued = 152,
    LinkIdCaption = 153,
    LinkIdExpiry = 154,

    // Zuda Rozud.
    ZudaRozudEpisodeLocked = 155,

    // Camera calibration. The ten property names follow each other in the camera's order.
    CameraPictureHeading = 156,
    CameraAdjustProperty = 157,  ///< Takes %s and %s.
    CameraBrightness = 158,
    CameraContrast = 159,
    CameraHue = 160,
    CameraSaturation = 161,
    CameraSharpness = 162,
    CameraGamma = 163,
    CameraColorMode = 164,
    CameraWhiteBalance = 165,
    CameraBacklight = 166,
    CameraGain = 167,
    CameraNoProperties = 168,
    CameraAutoHint = 169,
    CameraCropHeading = 170,
    CameraCropScale = 171,
    CameraCropScaleHelp = 172,
    CameraCropHorizontal = 173,
    CameraCropHorizontalHelp = 174,
    CameraCropVertical = 175,
    CameraCropVerticalHelp = 176,
    CameraResetPicture = 177,
    CameraResetPictureHelp = 178,
    CameraResetCrop = 179,
    CameraResetCropHelp = 180,
    CameraSaveAndExit = 181,
    CameraSaveAndExitHelp = 182,
    CameraExit = 183,
    CameraExitHelp = 184,

    // The adventure's announcements.
    AdventureNewMap = 185,
    AdventureNewChart = 186,
    AdventureAppealCard = 187,
    AdventureAchievement = 188,
    AdventureAppealTitle = 189,
    AdventureCharacter = 190,

    // The last folder of music select.
    RivalsExScoreFolder = 191,

    // Card entry's refusals that waiting for the service does not mend.
    PinLocked = 192,
    CardInUseElsewhere = 193,
    // Card-out's save, when it failed.
    PlayDataNotSaved = 194,
    // A call that the cabinet's own storage failed, such as a full disk under the service's database.
    StorageCannotBeWritten = 195,
};

inline constexpr int kTextIdCount = 196;

}  // namespace gamedata
