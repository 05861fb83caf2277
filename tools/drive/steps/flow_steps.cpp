#include <chrono>
#include <limits>

#include "gamedata/adventure/map_data.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/course/skill_records.h"
#include "gamedata/credit_state.h"
#include "gamedata/events/prism_break_game_data.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/mix/automation_game_data.h"
#include "gamedata/mix/generate_param.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/registry.h"
#include "gamedata/stage/countdown.h"
#include "host/display/window.h"
#include "host/zel/property.h"
#include "host/zel/time.h"
#include "platform/property.h"
#include "platform/text/strings.h"
#include "scene/music_select/model/save_ids.h"
#include "tools/drive/session.h"
#include "tools/drive/steps/buttons.h"
#include "tools/drive/steps/member_card.h"

namespace drive {
namespace {

constexpr std::uint32_t kFullBlasterEnergy = 10000;

constexpr std::uint32_t kMixDatabaseVersion = 20;

void WaitFrames(Session& session, const Arguments& arguments) {
    session.RunFramesOrTheirTime(ToInt(arguments[0]));
}

/// Each frame takes that much longer from then on, as on a cabinet whose frames come slowly; 0 ends it.
void SetFrameDelay(Session& session, const Arguments& arguments) {
    const std::chrono::milliseconds delay(ToInt(arguments[0]));
    if (delay.count() < 0)
        throw StepFailure("a frame cannot take less than it takes");
    if (delay.count() == 0)
        session.SetBeforeEachFrame("frame delay", {});
    else
        session.SetBeforeEachFrame("frame delay", [delay] { zel::SleepFor(delay); });
}

void WaitScene(Session& session, const Arguments& arguments) {
    const framework::SceneId id = ToSceneId(arguments[0]);
    session.RunUntil([&] { return session.TakeAttach(id); });
}

void WaitScenePressing(Session& session, const Arguments& arguments) {
    constexpr int kFramesPerTap = 30;
    const framework::SceneId id = ToSceneId(arguments[0]);
    const cabinet::Button button = ToButton(arguments[1]);
    int frames = 0;
    session.RunUntil([&] {
        if (session.TakeAttach(id))
            return true;
        if (++frames % kFramesPerTap == 0)
            Tap(button);
        return false;
    });
}

void WaitLog(Session& session, const Arguments& arguments) {
    session.RunUntil([&] { return session.TakeLog(arguments[0]); });
}

/// What only play as alike as the stepped clock's shows, with what shows in its place on the real clock.
void WaitLogOnTheSteppedClock(Session& session, const Arguments& arguments) {
    const std::string& text = zel::IsClockStepped() ? arguments[0] : arguments[1];
    session.RunUntil([&] { return session.TakeLog(text); });
}

void StartScene(Session& session, const Arguments& arguments) {
    session.StartScene(ToSceneId(arguments[0]));
}

void StartSceneWith(Session& session, const Arguments& arguments) {
    session.StartScene(ToSceneId(arguments[0]), [param = ToInt(arguments[1])] { return framework::SceneValue(param); });
}

/// A member who has played before, with blocks to spend (and packets, where the step names them), and the music that
/// the list opens on. One who plays for EX scores pays for a standard start and has the S-CRITICAL option on.
void StartMember(Session& session, const Arguments& arguments, bool exScores) {
    constexpr std::size_t kArgumentsWithPackets = 4;
    session.StartScene(ToSceneId(arguments[0]), [&] {
        LogInMemberCard();
        if (exScores) {
            gamedata::GetCreditState().startType = gamedata::StartType::Standard;
            SetPlayerOptionParam(gamedata::Param::SCritical, 1);
        }
        PlayerInfo& player = gamedata::GetPlayerInfo();
        player.playCount = 1;
        player.gamecoinBlock = static_cast<std::uint32_t>(ToInt(arguments[1]));
        if (arguments.size() == kArgumentsWithPackets)
            player.gamecoinPacket = static_cast<std::uint32_t>(ToInt(arguments[2]));
        gamedata::GetPlayerSettings().lastMusicId = ToInt(arguments.back());
        // Seen already, so that the list opens on the stored folder.
        gamedata::SetPlayerParam(gamedata::Param::NewestSeenWeeklyChallenge, std::numeric_limits<std::int32_t>::max());
        return framework::SceneValue();
    });
}

void StartSceneAsMember(Session& session, const Arguments& arguments) {
    StartMember(session, arguments, false);
}

void StartSceneAsSCriticalMember(Session& session, const Arguments& arguments) {
    StartMember(session, arguments, true);
}

/// A member with energy for the one prism-break event that the service runs from the start, as its own data has it.
void StartSceneAsPrismBreakMember(Session& session, const Arguments& arguments) {
    constexpr int kTarget = 0;
    constexpr std::uint32_t kEventStart = 1767225600;
    constexpr std::uint32_t kEventEnd = 1798761600;
    session.StartScene(ToSceneId(arguments[0]), [&] {
        LogInMemberCard();
        gamedata::GetPlayerInfo().playCount = 1;
        CPrismBreakGameData& prismBreak = gamedata::GameData<CPrismBreakGameData>();
        prismBreak.Reset();
        prismBreak.targets.push_back({.id = 1,
                                      .target_id = kTarget,
                                      .start = kEventStart,
                                      .end = kEventEnd,
                                      .musics = {{.no = 0, .point = 8000, .music_id = 87},
                                                 {.no = 1, .point = 16000, .music_id = 272},
                                                 {.no = 2, .point = 24000, .music_id = 1025}}});
        prismBreak.energies.push_back({.targetId = kTarget, .energy = ToInt(arguments[1])});
        return framework::SceneValue();
    });
}

/// A guest whose list opens on that music.
void StartSceneAsGuest(Session& session, const Arguments& arguments) {
    session.StartScene(ToSceneId(arguments[0]), [&] {
        gamedata::GetPlayerSettings().lastMusicId = ToInt(arguments[1]);
        return framework::SceneValue();
    });
}

/// A member who has played before and has chosen the skill analyzer, with the mode variant of the card entry: the
/// play-mode index of its payment (1, a standard start, offers the god courses).
void StartSceneAsCourseMember(Session& session, const Arguments& arguments) {
    session.StartScene(ToSceneId(arguments[0]), [&] {
        LogInMemberCard();
        PlayerInfo& player = gamedata::GetPlayerInfo();
        player.playCount = 1;
        gamedata::GetCreditState().gameMode = gamedata::GameMode::SkillAnalyzer;
        gamedata::GetCreditState().startType = static_cast<gamedata::StartType>(ToInt(arguments[1]));
        SkillAnalyzerGameData& records = gamedata::GameData<SkillAnalyzerGameData>();
        records.Reset();
        records.CommitAll();
        return framework::SceneValue();
    });
}

/// Each entry worn down to the threshold of the chart, and every chart up to that one obtained.
void WinZudaRozudEntries(const std::string& entries, int lastChart) {
    for (const std::string& number : SplitString(entries, ",")) {
        const int entry = ToInt(number);
        const ZudaRozudEntry* row = GetZudaRozudEntry(entry);
        if (!row)
            throw StepFailure("no Zuda Rozud entry " + number);
        // Obtained in an earlier credit: nothing for this one to announce.
        for (int chart = gamedata::kChartNovice; chart <= lastChart; ++chart)
            RaiseChartUnlockState(row->musicId, chart, gamedata::UnlockState::Unlocked);
        gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::ZudaRozudDamage, static_cast<std::uint32_t>(entry),
                                             static_cast<std::uint32_t>(row->GetHitPoints(lastChart).value_or(0)));
    }
}

/// The same in a blaster start, with the list open in a folder: a member who may enter the Zuda Rozud. One who is
/// not new has seen the introduction of every course.
void StartBlasterMember(Session& session, const Arguments& arguments, bool newMember) {
    session.StartScene(ToSceneId(arguments[0]), [&] {
        LogInMemberCard();
        if (arguments.size() > 3)
            WinZudaRozudEntries(arguments[3], arguments.size() > 4 ? ToInt(arguments[4]) : gamedata::kChartNovice);
        PlayerInfo& player = gamedata::GetPlayerInfo();
        player.playCount = 1;
        player.blasterEnergy = kFullBlasterEnergy;
        gamedata::GetCreditState().startType = gamedata::StartType::Blaster;
        gamedata::GetPlayerSettings().lastMusicId = ToInt(arguments[1]);
        gamedata::GetPlayerSettings().narrowDown =
            MusicSelect::ConvertFolderToSaveId(static_cast<std::uint32_t>(ToInt(arguments[2])));
        gamedata::SetPlayerParam(gamedata::Param::NewestSeenWeeklyChallenge, std::numeric_limits<std::int32_t>::max());
        if (!newMember) {
            constexpr int kLastCourse = gamedata::kZudaRozudCourseCount - 1;
            gamedata::SetPlayerParam(gamedata::Param::ZudaRozudNewestIntroCourse, kLastCourse);
            gamedata::SetPlayerParam(gamedata::Param::ZudaRozudNewestInfoCourse, kLastCourse + 1);
            SetPlayerOptionParam(gamedata::Param::ZudaRozudLastIntroCourse, kLastCourse);
        }
        return framework::SceneValue();
    });
}

void StartSceneAsBlasterMember(Session& session, const Arguments& arguments) {
    StartBlasterMember(session, arguments, false);
}

void StartSceneAsNewBlasterMember(Session& session, const Arguments& arguments) {
    StartBlasterMember(session, arguments, true);
}

/// A mix that the service has sent, among the received tracks: its sources as "87:2,272:2", each a music and its
/// chart.
void StoreMix(Session&, const Arguments& arguments) {
    constexpr int kMixId = 1;
    constexpr int kReceivedTag = 2;
    GenerateParam param;
    param.dbVer = kMixDatabaseVersion;
    for (const std::string& source : SplitString(arguments[0], ",")) {
        const auto colon = source.find(':');
        param.musics.push_back({ToInt(source.substr(0, colon)), ToInt(source.substr(colon + 1))});
    }
    const ZelTree reply = zel_property_create();
    ZelNode* mix = zel::Write(reply.get(), "automation", std::string_view());
    zel::Write(mix, "mix_id", kMixId);
    zel::Write(mix, "mix_name", std::string_view("DRIVE MIX"));
    zel::Write(mix, "tag_bit", kReceivedTag);
    zel::Write(mix, "generate_param", std::string_view(WriteGenerateParam(param)));
    if (!gamedata::GameData<CAutomationTrackGameData>().ReadTracks(platform::PropertyNode(reply.get())))
        throw StepFailure("the track generator cannot make that mix");
}

/// Where the logged-in player stands on an adventure map, and how often they have walked it.
void SetAdventure(Session&, const Arguments& arguments) {
    const int map = ToInt(arguments[0]);
    // As my room does when the player comes in.
    PawletAdventure::BuildActiveMaps();
    PawletAdventure::SetCurrentMapId(map);
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(map), ToInt(arguments[1]));
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapPlayCount(map), ToInt(arguments[2]));
    if (!PawletAdventure::HasRewardsLeft(map))
        throw StepFailure("adventure map " + arguments[0] + " is not open or has nothing left to give");
    gamedata::GetPlayerInfo().adventureShortWalk = false;
}

/// The same for a player whose setting at the service asks for the short walk.
void SetAdventureWithShortWalk(Session& session, const Arguments& arguments) {
    SetAdventure(session, arguments);
    gamedata::GetPlayerInfo().adventureShortWalk = true;
}

/// A premium-time credit has that much of its play time left, so that a scenario reaches the end of it without
/// ten minutes of frames; a running clock goes on running, a paused one stays paused.
void SetPremiumTimeLeft(Session&, const Arguments& arguments) {
    Countdown& countdown = GetSharedCountdown();
    const Countdown::State state = countdown.GetState();
    if (state == Countdown::State::Stopped)
        throw StepFailure("no premium time has been paid for");
    countdown.Arm(std::chrono::seconds(ToInt(arguments[0])));
    if (state == Countdown::State::Running)
        countdown.Resume();
}

void CloseWindow(Session& session, const Arguments&) {
    display::RequestClose();
    if (session.TryRunFrame())
        throw StepFailure("the game goes on");
}

constexpr Step kSteps[] = {
    {"wait scene SCENE pressing BUTTON", WaitScenePressing},
    {"wait scene SCENE", WaitScene},
    {.form = "wait log TEXT on the stepped clock, else TEXT", .run = WaitLogOnTheSteppedClock, .readsLog = true},
    {.form = "wait log TEXT", .run = WaitLog, .readsLog = true},
    {"wait FRAMES", WaitFrames},
    {"frames take MILLISECONDS ms more", SetFrameDelay},
    {"start scene SCENE with NUMBER", StartSceneWith},
    {"start scene SCENE as member with BLOCKS blocks and PACKETS packets on MUSIC", StartSceneAsMember},
    {"start scene SCENE as member with BLOCKS blocks on MUSIC", StartSceneAsMember},
    {"start scene SCENE as s-critical member with BLOCKS blocks on MUSIC", StartSceneAsSCriticalMember},
    {"start scene SCENE as guest on MUSIC", StartSceneAsGuest},
    {"start scene SCENE as prism-break member with ENERGY energy", StartSceneAsPrismBreakMember},
    {"start scene SCENE as course member with variant VARIANT", StartSceneAsCourseMember},
    {"start scene SCENE as blaster member on MUSIC in folder FOLDER having won ENTRIES up to chart CHART",
     StartSceneAsBlasterMember},
    {"start scene SCENE as blaster member on MUSIC in folder FOLDER having won ENTRIES", StartSceneAsBlasterMember},
    {"start scene SCENE as blaster member on MUSIC in folder FOLDER", StartSceneAsBlasterMember},
    {"start scene SCENE as new blaster member on MUSIC in folder FOLDER", StartSceneAsNewBlasterMember},
    {"start scene SCENE", StartScene},
    {"adventure on map MAP at square SQUARE walked PLAYS times with the short walk", SetAdventureWithShortWalk},
    {"adventure on map MAP at square SQUARE walked PLAYS times", SetAdventure},
    {"stored mix SOURCES", StoreMix},
    {"premium time left SECONDS", SetPremiumTimeLeft},
    {"close", CloseWindow},
};

}  // namespace

std::span<const Step> FlowSteps() {
    return kSteps;
}

}  // namespace drive
