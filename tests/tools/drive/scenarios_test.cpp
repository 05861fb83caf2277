#include <gmock/gmock.h>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <future>

#include "host/launcher/options.h"
#include "host/service/database.h"
#include "host/zel/net_info.h"
#include "host/zel/posix_socket.h"
#include "network/peer/udp_comm.h"
#include "platform/json.h"
#include "platform/text/format.h"
#include "tests/support/sandbox.h"
#include "tests/support/shell.h"
#include "tools/drive/report.h"
#include "tools/drive/run.h"

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

/// `environment` holds assignments for the driver's environment, each followed by a space.
test::ShellResult Drive(const fs::path& scenario, const std::string& options, const std::string& environment = {}) {
    const fs::path driver = launcher::Options::ProgramFolder() / "quillmarrow-drive";
    return test::RunShell(environment + test::Quoted(driver) + " --no-draw " + options + " " + test::Quoted(scenario));
}

fs::path ScenarioFolder() {
    return test::CheckoutFolder() / "tests/scenarios";
}

std::vector<std::string> ListScenarios() {
    std::vector<std::string> names;
    for (const fs::path& file : fs::recursive_directory_iterator(ScenarioFolder())) {
        if (file.extension() == ".scenario")
            names.push_back(file.lexically_relative(ScenarioFolder()).replace_extension());
    }
    std::ranges::sort(names);
    return names;
}

std::string ToTestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::ranges::replace_if(
        name, [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

/// A loopback subnet for one pair of cabinets, whose broadcasts reach every address of it: no other test that runs
/// at the same time, here or in another checkout, can join in. Its first address, which no cabinet takes, holds the
/// discovery port for as long as this lives. The subnets lie under 127.255, apart from the 127.0 ones that cabinets
/// started by hand take and from the drivers' own, so that a pair started by hand never takes the addresses or hears
/// the broadcasts of a test's cabinets.
class LoopbackSubnet {
public:
    LoopbackSubnet() {
        for (int tried = 0; tried < kSubnets && !m_holder; ++tried) {
            m_subnet = static_cast<std::uint8_t>(1 + (getpid() + tried) % kSubnets);
            m_holder = zel::PosixSocket::Open(SOCK_DGRAM);
            if (!m_holder.Bind(AddressOf(kHolder), UDPComm::kPort))
                m_holder = {};
        }
        if (!m_holder)
            throw std::runtime_error("every loopback subnet is taken");
    }

    std::string Address(std::uint8_t number) const { return zel::FormatAddress(AddressOf(number)); }

private:
    static constexpr int kSubnets = 254;
    static constexpr std::uint8_t kHolder = 1;
    static constexpr std::uint8_t kTestSubnets = 255;

    ZelAddress AddressOf(std::uint8_t number) const { return {127, kTestSubnets, m_subnet, number}; }

    std::uint8_t m_subnet = 0;
    zel::PosixSocket m_holder;
};

class Scenario : public testing::TestWithParam<std::string> {};

class Driver : public testing::Test {
protected:
    static constexpr std::uint8_t kFirstCabinet = 2;

    test::ShellResult Run(const std::string& steps, const std::string& options = {}) {
        std::ofstream(Path("test.scenario")) << steps;
        return Drive(Path("test.scenario"), options);
    }
    fs::path Path(const char* name) const { return m_folder.Path() / name; }

    /// Runs the scenario on two cabinets at once, which share one service and keep in step.
    void DriveTwoCabinets(const fs::path& scenario) { DriveCabinets({scenario, scenario}); }

    /// The state folder of a cabinet whose last boot was an older version, which asks for the settings update.
    void PutOlderLastBoot() {
        fs::create_directories(Path("state") / "dev/nvram");
        std::ofstream(Path("state") / "dev/nvram/qm_lb.xml")
            << "<?xml version=\"1.0\"?>\n<lastboot>\n  <major_version __type=\"s32\">4</major_version>\n"
               "  <soft_id_code __type=\"str\">QXR:A:F:A:2025010100</soft_id_code>\n</lastboot>\n";
    }

    /// Runs the visits of a folder in turn on one cabinet, which is switched off between them.
    void DriveVisits(std::string_view folder, std::initializer_list<const char*> visits) {
        const std::string state = "--no-shots --state " + test::Quoted(Path("state"));
        for (const char* visit : visits) {
            const test::ShellResult result = Drive(ScenarioFolder() / folder / visit, state);
            ASSERT_EQ(result.exitCode, 0) << visit << "\n" << result.output;
        }
    }

    /// Runs one scenario on each cabinet of a group, which share one service and keep in step, or on the real clock
    /// each at its own pace; with reports, each cabinet's is `report_N.json`, N from 0.
    void DriveCabinets(const std::vector<fs::path>& scenarios, bool withReports = false, bool onRealClock = false) {
        const LoopbackSubnet subnet;
        const std::string group = onRealClock ? std::string(" --real-clock")
                                              : " --pair " + test::Quoted(Path("pair")) + " --pair-cabinets " +
                                                    std::to_string(scenarios.size());
        std::vector<std::future<test::ShellResult>> runs;
        for (std::size_t n = 0; n < scenarios.size(); ++n) {
            std::string options = "--no-shots --address " + subnet.Address(kFirstCabinet + n) + " --service " +
                                  test::Quoted(Path("service.db")) + group;
            if (withReports)
                options += " --report " + test::Quoted(ReportPath(n));
            runs.push_back(std::async(std::launch::async,
                                      [scenario = scenarios[n], options] { return Drive(scenario, options); }));
        }
        for (std::size_t n = 0; n < runs.size(); ++n) {
            const test::ShellResult result = runs[n].get();
            EXPECT_EQ(result.exitCode, 0) << scenarios[n] << "\n" << result.output;
        }
    }

    fs::path ReportPath(std::size_t cabinet) const {
        return m_folder.Path() / ("report_" + std::to_string(cabinet) + ".json");
    }

    /// The stages of a cabinet's report, in the order played.
    JsonValue::Array Stages(std::size_t cabinet) const {
        const std::optional<std::string> text = drive::ReadHostFile(ReportPath(cabinet));
        return text ? JsonValue::Parse(*text).AsObject().at("stages").AsArray() : JsonValue::Array{};
    }

    /// The fields of the last stage of a cabinet's report.
    JsonValue::Object LastStage(std::size_t cabinet) const {
        const JsonValue::Array stages = Stages(cabinet);
        return stages.empty() ? JsonValue::Object{} : stages.back().AsObject();
    }

private:
    test::TemporaryFolder m_folder;
};

/// The scores that a stage of a report gives its partners, by member id.
std::map<int, int> MemberScores(const JsonValue::Object& stage) {
    std::map<int, int> scores;
    for (int member = 0; member < 4; ++member) {
        const auto found = stage.find(FormatString("member_%d_score", member));
        if (found != stage.end())
            scores[member] = found->second.AsInt();
    }
    return scores;
}

// Tests that run two, three or four cabinets at once, which each hold what a cabinet holds: the test runner gives them
// the memory of as many (tests.cmake).
class CabinetPair : public Driver {};
class CabinetTrio : public Driver {};
class CabinetQuad : public Driver {};

}  // namespace

TEST_P(Scenario, Holds) {
    const test::ShellResult result = Drive(ScenarioFolder() / (GetParam() + ".scenario"), "--no-shots");
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

INSTANTIATE_TEST_SUITE_P(All, Scenario, testing::ValuesIn(ListScenarios()), ToTestName);

TEST_F(Driver, NamesTheLineThatFails) {
    const struct {
        const char* steps;
        const char* expected;
    } cases[] = {
        {"wait 1\n\nexpect log \"never # said\"  # why", ":3: expect log \"never # said\": that was not logged"},
        {"expect log \"ready.\"\nexpect log \"starting init\"", ":2: expect log"},
        {"# first\njump 3", ":2: jump 3: unknown step"},
        {"wait scene NO SUCH SCENE", ":1: wait scene NO SUCH SCENE: the registry has no scene NO SUCH SCENE"},
        {"press BT-E", ":1: press BT-E: there is no button"},
        {"expect stage score 1", ":1: expect stage score 1: no stage"},
        {"expect cabinet wlk", ":1: expect cabinet wlk: the scenario is --cabinet wlk's alone; this run is on qxr"},
        {"expect no allocations on main,sound for 1", ":1: expect no allocations on main,sound for 1: the counted"},
        // The older cabinet reads its board on the main thread.
        {"expect no allocations on audio,board for 1",
         ":1: expect no allocations on audio,board for 1: no board thread has run"},
    };
    for (const auto& c : cases) {
        const test::ShellResult result = Run(c.steps);
        EXPECT_EQ(result.exitCode, 1) << c.steps;
        EXPECT_THAT(result.output, HasSubstr(std::string("test.scenario") + c.expected));
    }
    EXPECT_EQ(Run("options --cabinet huge").exitCode, 2);
}

/// Each allocation check reports every thread's calls over the frames that it held, and one that fails over those up
/// to the frame that allocated: after the boot, the main thread's frames still allocate.
TEST_F(Driver, ReportsWhatEachThreadAllocatedOverTheFramesThatAnAllocationCheckHeld) {
    Run("options --cabinet wlk\nwait scene APPMAINFLOW\nexpect no allocations on audio for 30\n"
        "expect no allocations on main for 600",
        "--report " + test::Quoted(Path("report.json")));
    const JsonValue report = JsonValue::Parse(*drive::ReadHostFile(Path("report.json")));
    const JsonValue::Array& held = report.Get("allocations_while_held").AsArray();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].Get("frames").AsInt(), 30);
    EXPECT_EQ(held[0].Get("by_thread").Get("Pro Audio").AsInt(-1), 0);
    EXPECT_GT(held[0].Get("by_thread").Get("main").AsInt(), 0);
    EXPECT_GE(held[1].Get("frames").AsInt(), 1);
    EXPECT_LT(held[1].Get("frames").AsInt(), 600);
    EXPECT_GT(held[1].Get("by_thread").Get("main").AsInt(), 0);
}

TEST_F(Driver, TheSameScenarioAndSeedGiveTheSameReport) {
    const auto run = [&] {
        Run("options --cabinet wlk\nwait scene APPMAINFLOW\ncoin\nturn VOL-R 2\nwait 600",
            "--seed 7 --report " + test::Quoted(Path("report.json")));
        JsonValue::Object report = JsonValue::Parse(*drive::ReadHostFile(Path("report.json"))).AsObject();
        // What the process holds and what the graphics library allocates follow the machine, not the scenario.
        EXPECT_EQ(report.erase("peak_rss_mib") + report.erase("peak_rss_mib_by_scene") + report.erase("frame_cpu_ms") +
                      report.erase("frame_wall_ms") + report.erase("frame_allocations") +
                      report.erase("allocations_by_thread"),
                  6u);
        return JsonValue::MakeObject(report).ToString(false, false);
    };
    const std::string first = run();
    EXPECT_THAT(first, HasSubstr("APPMAINFLOW"));
    EXPECT_EQ(first, run());
}

// Shots are drawn by a software rasteriser whose threads keep a pace of their own, which differs from run to run; the
// pictures must not. Beside a run with those threads is one whose rasteriser draws in the caller, which is never
// behind. The payment list's frames, taken a few frames apart, showed the difference.
TEST_F(CabinetPair, TheSameScenarioGivesTheSameShotsWhateverTheRasterisersPace) {
    constexpr int kShots = 12;
    std::string steps =
        "options --cabinet wlk\nwait scene TITLE_SCENE\ncoin\ncoin\nwait 300\npress START\n"
        "wait scene CARD_ENTRY_JOIN_SCENE\nwait 240\npress START\nwait scene CARD_ENTRY_MODE_SELECT_SCENE\nwait 300\n"
        "press START\nwait 300\nturn VOL-R 2\nwait 20\n";
    for (int shot = 0; shot < kShots; ++shot)
        steps += "shot main " + std::to_string(shot) + ".png\nwait 7\n";
    std::ofstream(Path("test.scenario")) << steps;
    const auto start = [&](const char* folder, std::string environment) {
        return std::async(std::launch::async, Drive, Path("test.scenario"), "--shots " + test::Quoted(Path(folder)),
                          std::move(environment));
    };
    auto runs = std::array{start("threads", ""), start("caller", "LP_NUM_THREADS=0 ")};
    for (auto& run : runs) {
        const test::ShellResult result = run.get();
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }
    for (int shot = 0; shot < kShots; ++shot) {
        const std::string name = std::to_string(shot) + ".png";
        const std::optional<std::string> threads = drive::ReadHostFile(Path("threads") / name);
        ASSERT_TRUE(threads) << name;
        EXPECT_TRUE(threads == drive::ReadHostFile(Path("caller") / name)) << name;
    }
}

TEST_F(Driver, TheCommandLineOverridesTheScenariosOptions) {
    const std::string steps = "options --cabinet qxr --set a=1\nexpect log [a]=1\nexpect log [b]=2\nshot sub sub.png";
    const test::ShellResult result = Run(steps, "--cabinet wlk --set b=2 --shots " + test::Quoted(Path("shots")));
    EXPECT_TRUE(fs::exists(Path("shots/sub.png"))) << result.output;
}

// On the real clock a wait of frames lasts as long as they take at the display's rate however slowly they come, as the
// game's own timers do: five seconds of a cabinet whose frames take 100 ms more end well inside the warning's half
// minute, where six hundred slow frames would outlast it.
TEST_F(Driver, OnTheRealClockAWaitOfFramesLastsTheirTimeHoweverSlowlyTheyCome) {
    const test::ShellResult result =
        Run("options --cabinet wlk\nwait scene WARNING_SCENE\nframes take 100 ms more\n"
            "wait 600\nframes take 0 ms more\nexpect scene WARNING_SCENE",
            "--real-clock");
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

// Each clock waits for its own text: the stepped clock's comes in the boot, before the warning is alive.
TEST_F(Driver, AWaitForALogLineOnTheSteppedClockWaitsForItsOtherTextOnTheRealClock) {
    const char* steps =
        "wait log \"Attach: in NETWORK_CONFIRM\" on the stepped clock, else \"Attach: in WARNING_SCENE\"\n"
        "expect scene WARNING_SCENE";
    const test::ShellResult stepped = Run(steps);
    EXPECT_NE(stepped.exitCode, 0);
    EXPECT_THAT(stepped.output, HasSubstr(":2: expect scene WARNING_SCENE")) << stepped.output;
    const test::ShellResult real = Run(steps, "--real-clock");
    EXPECT_EQ(real.exitCode, 0) << real.output;
}

// A run without shots draws nothing, so only shots find a picture that a clip shows after its package went: here
// the room's adventure panel and the map select's character share the character's package.
TEST_F(Driver, ShotsFindEveryPictureThatTheScreensShow) {
    const fs::path scenario = ScenarioFolder() / "events/adventure_golden_form.scenario";
    const test::ShellResult result = Drive(scenario, "--shots " + test::Quoted(Path("shots")));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(fs::exists(Path("shots/05_room.png")));
}

// A driver copied out of its build, with the data beside it but not the checkout, has no list of what may be missing:
// the course panel's level digits, which the list excuses, then fail the scenario, and it says why.
TEST_F(Driver, ADriverWithoutTheCheckoutsListOfWhatMayBeMissingSaysWhy) {
    const fs::path build = launcher::Options::ProgramFolder().parent_path();
    fs::create_directories(Path("copy/bin"));
    for (const char* program : {"quillmarrow-drive", "libquillmarrow-host.so"}) {
        std::error_code linked;
        fs::create_hard_link(build / "bin" / program, Path("copy/bin") / program, linked);
        if (linked)
            fs::copy_file(build / "bin" / program, Path("copy/bin") / program);
    }
    fs::create_directory_symlink(fs::canonical(build / "data"), Path("copy/data"));
    std::ofstream(Path("test.scenario"))
        << "start scene SKILL_LEVEL_SELECT as course member with variant 1\nwait 200\n";
    const test::ShellResult result = test::RunShell(test::Quoted(Path("copy/bin/quillmarrow-drive")) +
                                                    " --no-draw --no-shots " + test::Quoted(Path("test.scenario")));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.output, HasSubstr("cannot read " + Path("copy/checkout/content/optional.txt").string() +
                                         ", which excuses what may be missing"));
    EXPECT_THAT(result.output, HasSubstr("missing: clip big_frame/level_bg_01_usr/level_0_usr"));
}

TEST(Report, OnlyAListedPatternExcusesWhatIsMissing) {
    EXPECT_THAT(drive::FindUnexcused({"clip a/b_usr", "picture banner_01", "sound 3/1"},
                                     "# picture *\npicture banner_*  # only in an event\nsound 3/10 # spare"),
                ElementsAre("clip a/b_usr", "sound 3/1"));
}

TEST(Report, AVisitsFirstFrameCountsApartFromTheWorstAfterItByProcessorAndByMachineTime) {
    using std::chrono::milliseconds;
    drive::Report report;
    report.AddFrame("A", {milliseconds(9), milliseconds(30)}, {});
    report.AddFrame("A", {milliseconds(2), milliseconds(5), {.waits = 3, .preemptions = 1}}, {});
    report.AddFrame("A", {milliseconds(3), milliseconds(4)}, {});
    report.AddFrame("B", {milliseconds(1), milliseconds(1)}, {});
    report.AddFrame("A", {milliseconds(8), milliseconds(8)}, {});
    const JsonValue::Object json = JsonValue::Parse(report.ToJson()).AsObject();
    const auto field = [&](const char* measure, const char* name) {
        return json.at(measure).AsObject().at("A").AsObject().at(name).AsDouble();
    };
    EXPECT_EQ(field("frame_cpu_ms", "first_max"), 9.0);
    EXPECT_EQ(field("frame_cpu_ms", "later_max"), 3.0);
    EXPECT_EQ(field("frame_wall_ms", "first_max"), 30.0);
    EXPECT_EQ(field("frame_wall_ms", "later_max"), 5.0);
    EXPECT_EQ(field("frame_wall_ms", "max"), 30.0);
    const JsonValue::Object& worst = json.at("frame_wall_ms").AsObject().at("A").AsObject();
    EXPECT_EQ(worst.at("later_max_waits").AsInt(), 3);
    EXPECT_EQ(worst.at("later_max_preemptions").AsInt(), 1);
    EXPECT_FALSE(json.contains("frame_draws"));
}

// A page that returns to its menu leaves the menu's frames to the page's name, as no scene attaches for them; the
// page opened again from there attaches in a frame of that name, which is still a visit's first.
TEST(Report, AFrameInWhichTheSameSceneAttachesAgainBeginsAVisit) {
    using std::chrono::milliseconds;
    drive::Report report;
    report.AddFrame("A", {.cpu = milliseconds(9), .wall = milliseconds(9), .sceneAttached = true}, {});
    report.AddFrame("A", {milliseconds(2), milliseconds(2)}, {});
    report.AddFrame("A", {.cpu = milliseconds(20), .wall = milliseconds(25), .sceneAttached = true}, {});
    report.AddFrame("A", {milliseconds(3), milliseconds(4)}, {});
    const JsonValue::Object json = JsonValue::Parse(report.ToJson()).AsObject();
    const JsonValue::Object& cpu = json.at("frame_cpu_ms").AsObject().at("A").AsObject();
    EXPECT_EQ(cpu.at("first_max").AsDouble(), 20.0);
    EXPECT_EQ(cpu.at("later_max").AsDouble(), 3.0);
    EXPECT_EQ(json.at("frame_wall_ms").AsObject().at("A").AsObject().at("later_max").AsDouble(), 4.0);
}

// A run without drawing draws the screens for a step that looks at them: such a frame is a drawn one, which the
// frames of the game as it runs without drawing would hide.
TEST(Report, AFrameDrawnOnlyForAStepCountsApartFromTheScenesTimes) {
    using std::chrono::milliseconds;
    drive::Report report;
    report.AddFrame("A", {milliseconds(9), milliseconds(9)}, {});
    report.AddFrame("A", {milliseconds(2), milliseconds(3)}, {});
    report.AddFrame("A", {.cpu = milliseconds(40), .wall = milliseconds(60), .drawnForStep = true}, {});
    report.AddFrame("B", {.cpu = milliseconds(50), .wall = milliseconds(50), .drawnForStep = true}, {});
    const JsonValue::Object json = JsonValue::Parse(report.ToJson()).AsObject();
    const JsonValue::Object& cpu = json.at("frame_cpu_ms").AsObject();
    EXPECT_EQ(cpu.at("A").AsObject().at("later_max").AsDouble(), 2.0);
    EXPECT_EQ(cpu.at("A").AsObject().at("max").AsDouble(), 9.0);
    EXPECT_EQ(cpu.at("A").AsObject().at("frames_drawn_for_steps").AsInt(), 1);
    EXPECT_EQ(json.at("frame_wall_ms").AsObject().at("A").AsObject().at("later_max").AsDouble(), 3.0);
    EXPECT_FALSE(cpu.contains("B"));
    EXPECT_EQ(json.at("frames").AsInt(), 4);
}

// Each frame after a visit's first that is over the goal by the clock is matched against the stalls that the probe saw
// on the processors the main thread was on, in the frame's span: a stall elsewhere, or outside it, is not the frame's.
TEST(Report, ALongFrameIsStalledOnlyByTheMachinesStallsOnItsProcessorsWithinItsSpan) {
    using std::chrono::microseconds;
    using std::chrono::milliseconds;
    drive::Report report;
    report.probesStalls = true;
    report.probedProcessors = 3;
    const auto frame = [&](int startMs, int wallMs, std::array<int, 2> processors, int sleptMs = 0) {
        report.AddFrame("A",
                        {.cpu = milliseconds(1),
                         .wall = milliseconds(wallMs),
                         .usage = {.pageFaults = 2},
                         .from = milliseconds(startMs),
                         .to = milliseconds(startMs + wallMs + sleptMs),
                         .queued = microseconds(wallMs * 100),
                         .processors = processors},
                        {});
    };
    frame(0, 30, {8, 8});     // A visit's first: never matched.
    frame(30, 3, {8, 8});     // Under the goal.
    frame(40, 7, {8, 9});     // Stalled for 4 ms on 9, where it ended, and 1 ms of a stall on 8.
    frame(50, 6, {8, 8});     // A stall on 10, which it did not run on.
    frame(60, 5, {10, 11});   // The same stall ended before this frame began, which started on 10.
    frame(70, 4, {8, 8});     // At the goal: not over it.
    frame(80, 5, {8, 8}, 9);  // A stall in the pacer's sleep at its end.
    report.machineStalls = {{9, milliseconds(41), milliseconds(45)},
                            {8, milliseconds(46), milliseconds(48)},
                            {10, milliseconds(51), milliseconds(59)},
                            {8, milliseconds(86), milliseconds(90)}};
    report.machineStalls.push_back({8, microseconds(29'500), milliseconds(30)});
    const JsonValue::Object json = JsonValue::Parse(report.ToJson()).AsObject();
    const JsonValue::Object& wall = json.at("frame_wall_ms").AsObject().at("A").AsObject();
    EXPECT_EQ(wall.at("later_max").AsDouble(), 7.0);
    EXPECT_EQ(wall.at("later_over_4").AsInt(), 4);
    EXPECT_EQ(wall.at("later_over_4_stalled").AsInt(), 1);
    EXPECT_EQ(wall.at("later_max_unstalled").AsDouble(), 6.0);
    EXPECT_EQ(wall.at("later_max_less_stalls").AsDouble(), 6.0);
    const JsonValue::Array& frames = json.at("long_frames").AsArray();
    ASSERT_EQ(frames.size(), 4U);
    EXPECT_EQ(frames[0].Get("frame").AsInt(), 3);
    EXPECT_EQ(frames[0].Get("stall_ms").AsDouble(), 5.0);
    EXPECT_EQ(frames[0].Get("start_s").AsDouble(), 0.04);
    EXPECT_EQ(frames[0].Get("queued_ms").AsDouble(), 0.7);
    EXPECT_EQ(frames[0].Get("page_faults").AsInt(), 2);
    EXPECT_EQ(frames[0].Get("others_stall_ms").AsDouble(), 0.0);
    EXPECT_EQ(frames[1].Get("stall_ms").AsDouble(), 0.0);
    EXPECT_EQ(frames[1].Get("others_stall_ms").AsDouble(), 5.0);
    EXPECT_EQ(frames[2].Get("processor").AsInt(), 10);
    EXPECT_EQ(frames[2].Get("stall_ms").AsDouble(), 0.0);
    EXPECT_EQ(frames[3].Get("stall_ms").AsDouble(), 0.0);
    const JsonValue& stalls = json.at("machine_stalls");
    EXPECT_EQ(stalls.Get("count").AsInt(), 5);
    EXPECT_EQ(stalls.Get("longest_ms").AsDouble(), 8.0);
    EXPECT_EQ(stalls.Get("total_ms").AsDouble(), 18.5);
    EXPECT_EQ(stalls.Get("processors").AsInt(), 3);
}

// Without the probe the report keeps no long frames and tells of no stalls.
TEST(Report, WithoutAStallProbeTheReportMatchesNoFrames) {
    using std::chrono::milliseconds;
    drive::Report report;
    report.AddFrame("A", {milliseconds(9), milliseconds(9)}, {});
    report.AddFrame("A", {milliseconds(9), milliseconds(9)}, {});
    const JsonValue::Object json = JsonValue::Parse(report.ToJson()).AsObject();
    EXPECT_FALSE(json.contains("long_frames"));
    EXPECT_FALSE(json.contains("machine_stalls"));
    EXPECT_FALSE(json.at("frame_wall_ms").AsObject().at("A").AsObject().contains("later_max_unstalled"));
}

TEST(Report, TheDrawsOfAScenesFramesThatDrewCountOnAverageAndAtMost) {
    drive::Report report;
    for (const auto& [calls, pixels] : {std::pair{0, 0}, {10, 2000}, {30, 1000}})
        report.AddFrame("A", {.drawCalls = calls, .pixels = pixels}, {});
    report.AddFrame("B", {}, {});
    const JsonValue::Object draws = JsonValue::Parse(report.ToJson()).AsObject().at("frame_draws").AsObject();
    EXPECT_FALSE(draws.contains("B"));
    const JsonValue::Object& scene = draws.at("A").AsObject();
    EXPECT_EQ(scene.at("frames").AsInt(), 2);
    EXPECT_EQ(scene.at("draw_calls_mean").AsDouble(), 20.0);
    EXPECT_EQ(scene.at("draw_calls_max").AsInt(), 30);
    EXPECT_EQ(scene.at("pixels_mean").AsDouble(), 1500.0);
    EXPECT_EQ(scene.at("pixels_max").AsInt(), 2000);
}

// Two processes on loopback addresses of their own, matched through one service, play a track together.
TEST_F(CabinetPair, TwoCabinetsPlayATrackTogether) {
    std::ofstream(Path("both.scenario")) << "start chart 87 2\n"
                                            "wait 1200\n"
                                            "hands on\n"
                                            // A matched play lingers ten seconds after its end.
                                            "wait log \"LoadingIFS start @Thread: ver06/result.ifs\"\n"
                                            "wait 594\n"
                                            "expect no log \"Detach: in ALTERNATIVE_GAME_SCENE\"\n"
                                            "wait 60\n"
                                            "expect log \"Detach: in ALTERNATIVE_GAME_SCENE\"\n"
                                            "wait scene RESULT_SCENE\n"
                                            "expect stage partners 1\n"
                                            "expect stage partner_score 10000000\n";
    DriveTwoCabinets(Path("both.scenario"));
}

// A card that one cabinet holds is refused at the other with a message of its own, and costs it nothing.
TEST_F(CabinetPair, ACardInPlayAtOneCabinetIsRefusedAtTheOther) {
    const fs::path folder = ScenarioFolder() / "card_entry/card_in_use";
    DriveCabinets({folder / "holder.group", folder / "asker.group"});
}

// From the title, through a free match of the mode select, to a track's result with the other cabinet on it.
TEST_F(CabinetPair, TwoCabinetsFindEachOtherInAFreeMatch) {
    DriveTwoCabinets(ScenarioFolder() / "credit/local_match.pair");
}

// A guest of a free match whose frames come slowly gives a silent host's answer to its choice up after the same 10 s as
// one whose frames keep up, and decides alone.
TEST_F(CabinetPair, AGuestWhoseFramesComeSlowlyWaitsForASilentHostNoLonger) {
    const fs::path peers = ScenarioFolder() / "credit/free_match_peers";
    DriveCabinets({peers / "silent_host.group", peers / "slow_guest.group"});
}

// Two cabinets play a megamix battle through, making the same pieces from the same cards.
TEST_F(CabinetPair, TwoCabinetsPlayAMegamixBattle) {
    DriveTwoCabinets(ScenarioFolder() / "play/megamix_battle.pair");
}

// From the title, through the megamix battle's local match of the mode select, both decks and the battle played by
// hand, to its result and back to the title on both cabinets.
TEST_F(CabinetPair, TwoCabinetsPlayAMegamixBattleFromTheTitle) {
    DriveTwoCabinets(ScenarioFolder() / "credit/megamix_local_match.pair");
}

// In a free match a song chosen on one cabinet closes the options open on the other, which takes the choice at once.
TEST_F(CabinetPair, TwoCabinetsCloseTheOptionsOnTheOthersChoice) {
    const fs::path folder = ScenarioFolder() / "credit/choice_over_options";
    DriveCabinets({folder / "deciding.group", folder / "options_open.group"});
}

// In the megamix local match START on a song of the deck takes it back out, without a level select.
TEST_F(CabinetPair, TwoCabinetsTakeAMegamixPickBackOutOfTheirDecks) {
    DriveTwoCabinets(ScenarioFolder() / "credit/megamix_take_back.pair");
}

// Three guests of one shop choose the megamix local match from the title: two meet and play each other, and the third,
// who comes later, finds nobody and plays the computer; all three reach their results and the title again.
TEST_F(CabinetTrio, ThreeCabinetsFromTheTitleMeetTwoByTwoInTheMegamixLocalMatch) {
    const fs::path credit = ScenarioFolder() / "credit";
    DriveCabinets(
        {credit / "megamix_local_match.pair", credit / "megamix_local_match.pair", credit / "megamix_trio/late.group"});
}

// The same, with the rival of the two that meet falling silent in the fourth piece.
TEST_F(CabinetTrio, AMegamixBattleFromTheTitleOutlivesASilentRival) {
    const fs::path credit = ScenarioFolder() / "credit";
    DriveCabinets({credit / "megamix_local_match.pair", credit / "megamix_trio/silent.group",
                   credit / "megamix_trio/late.group"});
}

// The same, with the rival of the two that meet switched off in the fourth piece.
TEST_F(CabinetTrio, AMegamixBattleFromTheTitleOutlivesAVanishedRival) {
    const fs::path credit = ScenarioFolder() / "credit";
    DriveCabinets({credit / "megamix_local_match.pair", credit / "megamix_trio/vanishing.group",
                   credit / "megamix_trio/late.group"});
}

// A rival that is switched off while it puts its deck in order has the deck filled by the cabinet that stays, which
// picks a card of it and plays the battle through.
TEST_F(CabinetPair, AMegamixRivalThatVanishesInItsDeckHasItFilled) {
    const fs::path peers = ScenarioFolder() / "credit/megamix_deck_peers";
    DriveCabinets({peers / "steady.group", peers / "vanishing_in_deck.group"});
}

// A rival whose links fall silent once it has committed its deck holds neither cabinet up: each gives the other up,
// and both play their battles against a bot.
TEST_F(CabinetPair, AMegamixRivalThatFallsSilentInItsDeckHoldsNobodyUp) {
    const fs::path peers = ScenarioFolder() / "credit/megamix_deck_peers";
    DriveCabinets({peers / "steady.group", peers / "silent_in_deck.group"});
}

// The same with the two cabinets' places on the subnet swapped, so that the silent one takes the other side of the
// session: the lowest address hosts.
TEST_F(CabinetPair, AMegamixRivalThatFallsSilentInItsDeckHoldsNobodyUpOnEitherSide) {
    const fs::path peers = ScenarioFolder() / "credit/megamix_deck_peers";
    DriveCabinets({peers / "silent_in_deck.group", peers / "steady.group"});
}

// Three cabinets take their turns in one order and make the same seventeen pieces.
TEST_F(CabinetTrio, ThreeCabinetsPlayAMegamixBattle) {
    const fs::path peers = ScenarioFolder() / "play/megamix_peers";
    DriveCabinets({peers / "trio.group", peers / "trio.group", peers / "trio.group"});
}

// Four cabinets of a megamix battle, one switched off as the fourth piece loads and another silent from the sixth: the
// two that stay tell each other the cards and kastro levels of the turns after the losses, and hold the same points
// and scores of every player for every turn. Each spends its gauge on the closing piece, which both play through.
TEST_F(CabinetQuad, TheTwoCabinetsThatOutliveTwoRivalsAgreeOnEveryTurn) {
    const fs::path peers = ScenarioFolder() / "play/megamix_peers";
    DriveCabinets(
        {peers / "quad.group", peers / "quad.group", peers / "quad_vanishing.group", peers / "quad_silent.group"},
        true);
    const JsonValue::Object host = LastStage(0);
    const JsonValue::Object guest = LastStage(1);
    int compared = 0;
    for (int slot = 0; slot < 4; ++slot) {
        for (int turn = 1; turn <= 22; ++turn) {
            for (const char* measure : {"score", "points"}) {
                const std::string field = FormatString("turn_%02d_%s_%d", turn, measure, slot);
                ASSERT_EQ(host.contains(field), guest.contains(field)) << field;
                if (host.contains(field)) {
                    EXPECT_EQ(host.at(field).AsInt(-1), guest.at(field).AsInt(-1)) << field;
                    ++compared;
                }
            }
        }
        const std::string total = FormatString("megamix_points_%d", slot);
        ASSERT_TRUE(host.contains(total) && guest.contains(total)) << total;
        EXPECT_EQ(host.at(total).AsInt(-1), guest.at(total).AsInt(-1)) << total;
    }
    EXPECT_GT(compared, 4 * 22) << "every player scored on most turns";
}

// The guest's card goes through the host to both cabinets: the same twelve pieces, and the same points and scores of
// each player on both.
TEST_F(CabinetPair, TwoCabinetsOfAMegamixBattlePlayTheGuestsChoice) {
    const fs::path peers = ScenarioFolder() / "play/megamix_peers";
    DriveCabinets({peers / "third_card.group", peers / "third_card.group"}, true);
    const JsonValue::Object host = LastStage(0);
    const JsonValue::Object guest = LastStage(1);
    for (const std::string field : {"megamix_points_0", "megamix_points_1", "megamix_score_0", "megamix_score_1"}) {
        ASSERT_TRUE(host.contains(field) && guest.contains(field)) << field;
        EXPECT_EQ(host.at(field).AsInt(-1), guest.at(field).AsInt(-1)) << field;
    }
    for (int turn = 1; turn <= 12; ++turn) {
        const std::string field = FormatString("turn_%02d_card", turn);
        ASSERT_TRUE(host.contains(field) && guest.contains(field)) << field;
        EXPECT_EQ(host.at(field).AsInt(-1), guest.at(field).AsInt(-1)) << field;
    }
}

// Decks short of cards for their players' turns hold neither battle up: each turn of an empty hand plays a bridge on
// every cabinet alike, so that two cabinets make the same twelve pieces and three the same seventeen, with the same
// points of each player.
TEST_F(CabinetPair, TwoCabinetsOfAMegamixBattleWithShortDecksPlayTheSamePieces) {
    const fs::path peers = ScenarioFolder() / "play/megamix_peers";
    DriveCabinets({peers / "short_decks.group", peers / "short_decks.group"}, true);
    const JsonValue::Object host = LastStage(0);
    const JsonValue::Object guest = LastStage(1);
    std::vector<std::string> fields = {"megamix_points_0", "megamix_points_1"};
    for (int turn = 1; turn <= 12; ++turn)
        fields.push_back(FormatString("turn_%02d_card", turn));
    for (const std::string& field : fields) {
        ASSERT_TRUE(host.contains(field) && guest.contains(field)) << field;
        EXPECT_EQ(host.at(field).AsInt(-1), guest.at(field).AsInt(-1)) << field;
    }
}

TEST_F(CabinetTrio, ThreeCabinetsOfAMegamixBattleWithShortDecksPlayTheSamePieces) {
    const fs::path peers = ScenarioFolder() / "play/megamix_peers";
    const fs::path group = peers / "short_decks_trio.group";
    DriveCabinets({group, group, group}, true);
    for (std::size_t cabinet = 1; cabinet < 3; ++cabinet) {
        const JsonValue::Object first = LastStage(0);
        const JsonValue::Object other = LastStage(cabinet);
        for (int turn = 1; turn <= 17; ++turn) {
            const std::string field = FormatString("turn_%02d_card", turn);
            ASSERT_TRUE(first.contains(field) && other.contains(field)) << field;
            EXPECT_EQ(first.at(field).AsInt(-1), other.at(field).AsInt(-1)) << field << " of cabinet " << cabinet;
        }
        for (int slot = 0; slot < 3; ++slot) {
            const std::string field = FormatString("megamix_points_%d", slot);
            ASSERT_TRUE(first.contains(field) && other.contains(field)) << field;
            EXPECT_EQ(first.at(field).AsInt(-1), other.at(field).AsInt(-1)) << field << " of cabinet " << cabinet;
        }
    }
}

// On the real clock the cabinets' frames keep no step, and a piece's last judgements may come after its turn was sent:
// both cabinets still hold the same score of every player for every turn.
TEST_F(CabinetPair, TwoCabinetsOfAMegamixBattleOnTheRealClockAgreeOnEveryTurn) {
    const fs::path peers = ScenarioFolder() / "play/megamix_peers";
    DriveCabinets({peers / "real_clock.group", peers / "real_clock.group"}, true, true);
    const JsonValue::Object host = LastStage(0);
    const JsonValue::Object guest = LastStage(1);
    int compared = 0;
    for (int turn = 1; turn <= 12; ++turn) {
        for (int slot = 0; slot < 2; ++slot) {
            const std::string field = FormatString("turn_%02d_score_%d", turn, slot);
            ASSERT_EQ(host.contains(field), guest.contains(field)) << field;
            if (!host.contains(field))
                continue;
            compared += host.at(field).AsInt(0) != 0 ? 1 : 0;
            EXPECT_EQ(host.at(field).AsInt(-1), guest.at(field).AsInt(-1)) << field;
        }
    }
    EXPECT_GT(compared, 12) << "the players scored on most turns";
}

// On the real clock too, a closing piece without notes takes nobody's points on either cabinet, and both end the
// battle with the same totals.
TEST_F(CabinetPair, TwoCabinetsOfAMegamixBattleOnTheRealClockAgreeThatAClosingWithoutNotesTakesNoPoints) {
    const fs::path peers = ScenarioFolder() / "play/megamix_peers";
    DriveCabinets({peers / "silent_closing.group", peers / "silent_closing.group"}, true, true);
    const JsonValue::Object host = LastStage(0);
    const JsonValue::Object guest = LastStage(1);
    for (const std::string field : {"megamix_points_0", "megamix_points_1", "megamix_score_0", "megamix_score_1"}) {
        ASSERT_TRUE(host.contains(field) && guest.contains(field)) << field;
        EXPECT_EQ(host.at(field).AsInt(-1), guest.at(field).AsInt(-1)) << field;
    }
}

// A megamix battle whose rival is switched off goes on to its result against a bot, with the outro of a battle alone.
TEST_F(CabinetPair, AMegamixBattleOutlivesAVanishedRival) {
    const fs::path peers = ScenarioFolder() / "play/megamix_peers";
    DriveCabinets({peers / "outlasting.group", peers / "vanishing.group"});
}

// Switched off in the last piece, the rival leaves its last turns as it reported them, and the battle still ends.
TEST_F(CabinetPair, AMegamixBattleOutlivesARivalThatVanishesInTheLastPiece) {
    const fs::path peers = ScenarioFolder() / "play/megamix_peers";
    DriveCabinets({peers / "steady.group", peers / "vanishing_late.group"});
}

// Both cabinets of a megamix battle whose links fall silent play on to their results, each against a bot.
TEST_F(CabinetPair, AMegamixBattleOutlivesASilentRival) {
    const fs::path peers = ScenarioFolder() / "play/megamix_peers";
    DriveCabinets({peers / "steady.group", peers / "silent.group"});
}

// Silent from the eighth piece on, the rival is given up only once the track has run past the last piece that came: the
// pieces that follow are appended behind the clock, and both battles still end.
TEST_F(CabinetPair, AMegamixBattleOutlivesARivalThatFallsSilentLate) {
    const fs::path peers = ScenarioFolder() / "play/megamix_peers";
    DriveCabinets({peers / "steady.group", peers / "silent_late.group"});
}

// Two cabinets of one shop meet in the arena battle's local match and vote on its rule.
TEST_F(CabinetPair, TwoCabinetsMeetInTheArenaLocalMatch) {
    DriveTwoCabinets(ScenarioFolder() / "credit/arena_local_match.pair");
}

// Two cabinets of one shop meet in the arena's local ultimate match, one of them late on every note: both score the
// same, and on every stage the EX points place the one on time first on both cabinets.
TEST_F(CabinetPair, TwoCabinetsOfALocalUltimateMatchArePlacedByTheirExScores) {
    const fs::path folder = ScenarioFolder() / "credit/arena_local_ultimate";
    DriveCabinets({folder / "on_time.group", folder / "late.group"}, true);
    const JsonValue::Array onTime = Stages(0);
    const JsonValue::Array late = Stages(1);
    ASSERT_EQ(onTime.size(), 3u);
    ASSERT_EQ(late.size(), 3u);
    for (std::size_t stage = 0; stage < onTime.size(); ++stage) {
        EXPECT_EQ(onTime[stage].Get("score").AsInt(), late[stage].Get("score").AsInt()) << stage;
        EXPECT_GT(onTime[stage].Get("ex_score").AsInt(), late[stage].Get("ex_score").AsInt()) << stage;
    }
}

// Two cabinets of the arena battle's local match whose decks are part-filled at the time-up: each recommends a track
// for its own deck with its list's cursor on it, and both open the same first stage.
TEST_F(CabinetPair, TwoCabinetsCompleteTheirArenaDecksAtTheTimeUp) {
    DriveTwoCabinets(ScenarioFolder() / "credit/arena_deck_time_up.pair");
}

// The same on the real clock, where the cabinets' frames keep no step and each may recommend a track of its own.
TEST_F(CabinetPair, TwoCabinetsCompleteTheirArenaDecksAtTheTimeUpOnTheRealClock) {
    const fs::path scenario = ScenarioFolder() / "credit/arena_deck_time_up.pair";
    DriveCabinets({scenario, scenario}, false, true);
}

// Two cabinets meet in the arena battle's free match, which the service makes, and play its set with two computers:
// whoever did not pick the next track chooses its chart.
TEST_F(CabinetPair, TwoCabinetsPlayAnArenaFreeMatch) {
    DriveTwoCabinets(ScenarioFolder() / "credit/arena_free_match.pair");
}

// One cabinet leads the set by its totals and the other scores more on the last track: both show the totals that
// place the rows.
TEST_F(CabinetPair, TwoCabinetsShowTheArenaSetsTotals) {
    const fs::path standings = ScenarioFolder() / "credit/arena_standings";
    DriveCabinets({standings / "leader.group", standings / "chaser.group"});
}

// Two cabinets meet in the single battle and play its three tracks: both play the same charts, each shows the other's
// score as the other made it, and both end the set alike (the scenario).
TEST_F(CabinetPair, TwoCabinetsPlayASingleBattleAndAgreeOnEveryTrack) {
    const fs::path scenario = ScenarioFolder() / "credit/single_battle_pair.pair";
    DriveCabinets({scenario, scenario}, true);
    const JsonValue::Array host = Stages(0);
    const JsonValue::Array guest = Stages(1);
    ASSERT_EQ(host.size(), 3u);
    ASSERT_EQ(guest.size(), 3u);
    for (std::size_t track = 0; track < host.size(); ++track) {
        const JsonValue::Object& own = host[track].AsObject();
        const JsonValue::Object& other = guest[track].AsObject();
        EXPECT_EQ(own.at("music").AsInt(), other.at("music").AsInt()) << track;
        EXPECT_EQ(own.at("chart").AsInt(), other.at("chart").AsInt()) << track;
        EXPECT_EQ(own.at("partners").AsInt(), 1) << track;
        EXPECT_EQ(own.at("score").AsInt(), other.at("partner_score").AsInt()) << track;
        EXPECT_EQ(other.at("score").AsInt(), own.at("partner_score").AsInt()) << track;
        // Each gives the other's score under the other's member id too, and its own under none.
        EXPECT_THAT(MemberScores(own), ElementsAre(testing::Pair(testing::_, other.at("score").AsInt()))) << track;
        EXPECT_THAT(MemberScores(other), ElementsAre(testing::Pair(testing::_, own.at("score").AsInt()))) << track;
    }
}

// A single battle whose guest is switched off 30 s into the first track: the other plays the set through, the first
// track against what it last heard of the guest and the others against the computer, and closes its play.
TEST_F(CabinetPair, ASingleBattleOutlivesARivalThatVanishesMidTrack) {
    const fs::path peers = ScenarioFolder() / "credit/single_battle_peers";
    DriveCabinets({peers / "steady.group", peers / "vanishing_in_play.group"}, true);
    const JsonValue::Array stages = Stages(0);
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_LT(stages[0].AsObject().at("partner_score").AsInt(), 10000000);
    for (const JsonValue& stage : stages) {
        EXPECT_EQ(stage.AsObject().at("partners").AsInt(), 1);
        EXPECT_GT(stage.AsObject().at("partner_score").AsInt(), 0);
    }
    EXPECT_TRUE(Stages(1).empty());
}

// The same with a guest whose link carries nothing from 30 s into the first track on, for longer than a keep-alive
// is waited for: each cabinet plays the set through and closes its play, the tracks after the loss against the
// computer.
TEST_F(CabinetPair, ASingleBattleOutlivesARivalThatFallsSilentMidTrack) {
    const fs::path peers = ScenarioFolder() / "credit/single_battle_peers";
    DriveCabinets({peers / "steady.group", peers / "silent_in_play.group"}, true);
    for (std::size_t cabinet = 0; cabinet < 2; ++cabinet) {
        const JsonValue::Array stages = Stages(cabinet);
        ASSERT_EQ(stages.size(), 3u) << cabinet;
        for (const JsonValue& stage : stages)
            EXPECT_EQ(stage.AsObject().at("partners").AsInt(), 1) << cabinet;
    }
}

// A single battle's search that has waited alone long enough to widen still meets a guest who begins the search a
// minute after it, before either takes the computer.
TEST_F(CabinetPair, ASingleBattleSearchThatHasWidenedMeetsAGuestWhoBeginsLater) {
    const fs::path peers = ScenarioFolder() / "credit/single_battle_peers";
    DriveCabinets({peers / "widened_host.group", peers / "late_guest.group"});
}

// Three cabinets vote 1, 1 and 0: every one of them plays by the point rule.
TEST_F(CabinetTrio, ThreeCabinetsVoteOnTheArenaRule) {
    const fs::path votes = ScenarioFolder() / "credit/arena_vote";
    DriveCabinets({votes / "point.group", votes / "point.group", votes / "score.group"});
}

// A rival that is switched off in the second track of the set leaves the two cabinets that stay to play it through:
// both give each player the same score, clear and EX score on every track, the one who left as it stood when the
// link closed and then as the computer that takes its seat plays.
TEST_F(CabinetTrio, TheCabinetsThatOutliveAnArenaRivalAgreeOnEveryTrack) {
    const fs::path peers = ScenarioFolder() / "credit/arena_peers";
    DriveCabinets({peers / "steady.group", peers / "steady.group", peers / "vanishing_in_play.group"}, true);
    const JsonValue::Array host = Stages(0);
    const JsonValue::Array guest = Stages(1);
    ASSERT_EQ(host.size(), 3u);
    ASSERT_EQ(guest.size(), 3u);
    for (std::size_t track = 0; track < host.size(); ++track) {
        const JsonValue::Object& own = host[track].AsObject();
        const JsonValue::Object& other = guest[track].AsObject();
        EXPECT_EQ(own.at("music").AsInt(), other.at("music").AsInt()) << track;
        EXPECT_EQ(own.at("chart").AsInt(), other.at("chart").AsInt()) << track;
        const std::map<int, int> seenByHost = MemberScores(own);
        const std::map<int, int> seenByGuest = MemberScores(other);
        ASSERT_EQ(seenByHost.size(), 2u) << track;
        ASSERT_EQ(seenByGuest.size(), 2u) << track;
        // The one who left is the member whom both give; each gives the other under the other's id.
        std::vector<int> left;
        for (const auto& [member, score] : seenByHost) {
            if (seenByGuest.contains(member)) {
                left.push_back(member);
            } else {
                EXPECT_EQ(score, other.at("score").AsInt()) << track;
            }
        }
        for (const auto& [member, score] : seenByGuest) {
            if (!seenByHost.contains(member)) {
                EXPECT_EQ(score, own.at("score").AsInt()) << track;
            }
        }
        ASSERT_EQ(left.size(), 1u) << track;
        for (const char* field : {"score", "ex_score", "clear_type"}) {
            const std::string name = FormatString("member_%d_%s", left[0], field);
            EXPECT_EQ(own.at(name).AsInt(), other.at(name).AsInt()) << track << " " << name;
        }
    }
}

// A rival whose links stay open but carry nothing holds the rule vote up only for its time limit, and both cabinets
// play the set on.
TEST_F(CabinetPair, ASilentRivalDoesNotHoldTheArenaVote) {
    const fs::path peers = ScenarioFolder() / "credit/arena_peers";
    DriveCabinets({peers / "steady.group", peers / "silent.group"});
}

// A rival that is switched off once matched leaves the others to vote among themselves and play the set.
TEST_F(CabinetTrio, AVanishedRivalDoesNotHoldTheArenaVote) {
    const fs::path peers = ScenarioFolder() / "credit/arena_peers";
    DriveCabinets({peers / "steady.group", peers / "steady.group", peers / "vanishing.group"});
}

// A host that is switched off while it still waits for its guests leaves them to find each other and play the set,
// their cards on the match-make screen whole.
TEST_F(CabinetTrio, GuestsWhoseHostVanishesInTheMatchMakeFindEachOther) {
    const fs::path peers = ScenarioFolder() / "credit/arena_peers";
    DriveCabinets({peers / "vanishing_in_matchmake.group", peers / "steady.group", peers / "steady.group"});
}

// A rival that is switched off with its deck part-filled has it filled by the cabinet that stays.
TEST_F(CabinetPair, AnArenaRivalThatVanishesInMusicSelectHasItsDeckFilled) {
    const fs::path peers = ScenarioFolder() / "credit/arena_peers";
    DriveCabinets({peers / "steady.group", peers / "vanishing_in_select.group"});
}

// A rival that is switched off on the first track's result leaves the other to play the set on.
TEST_F(CabinetPair, AnArenaRivalThatVanishesOnTheResultLeavesTheSetToTheOther) {
    const fs::path peers = ScenarioFolder() / "credit/arena_peers";
    DriveCabinets({peers / "steady.group", peers / "vanishing_in_result.group"});
}

// Two members with cards of their own play the arena's local match, one of them late on every note: the service keeps
// each member's tracks once each with the scores that member made on its own cabinet, and each as the other's rival.
TEST_F(CabinetPair, TwoMembersOfAnArenaLocalMatchEachKeepTheirOwnTracks) {
    const fs::path members = ScenarioFolder() / "credit/member_battles";
    DriveCabinets({members / "arena_local_centre.group", members / "arena_local_late.group"}, true);
    std::vector<std::map<int, int>> bestOnCabinet(2);
    for (std::size_t cabinet = 0; cabinet < 2; ++cabinet) {
        const JsonValue::Array stages = Stages(cabinet);
        ASSERT_EQ(stages.size(), 3u) << cabinet;
        for (const JsonValue& stage : stages) {
            int& best = bestOnCabinet[cabinet][static_cast<int>(stage.Get("music").AsInt())];
            best = std::max(best, static_cast<int>(stage.Get("score").AsInt()));
        }
    }
    ASSERT_NE(bestOnCabinet[0], bestOnCabinet[1]);

    service::Database db(Path("service.db").string());
    std::vector<std::map<int, int>> bestOfPlayer;
    for (service::Rows player = db.Query("SELECT player FROM profiles ORDER BY player"); player.Next();) {
        std::map<int, int>& best = bestOfPlayer.emplace_back();
        int plays = 0;
        service::Rows chart =
            db.Query("SELECT music, score, plays FROM charts WHERE player = ? AND plays > 0", {player.Number(0)});
        while (chart.Next()) {
            best[static_cast<int>(chart.Number(0))] = static_cast<int>(chart.Number(1));
            plays += static_cast<int>(chart.Number(2));
        }
        EXPECT_EQ(plays, 3) << player.Number(0);
        EXPECT_EQ(db.Number("SELECT count(*) FROM rivals WHERE player = ? AND rival != ?",
                            {player.Number(0), player.Number(0)}),
                  1)
            << player.Number(0);
    }
    EXPECT_THAT(bestOfPlayer, testing::UnorderedElementsAre(bestOnCabinet[0], bestOnCabinet[1]));
}

// A rival whose links fall silent while the decks are picked holds neither cabinet's set up.
TEST_F(CabinetPair, AnArenaRivalThatFallsSilentInMusicSelectHoldsNobodyUp) {
    const fs::path peers = ScenarioFolder() / "credit/arena_peers";
    DriveCabinets({peers / "steady.group", peers / "silent_in_select.group"});
}

// The energy of a member's first play reaches the prism break of the station after the next one, and that of the
// second completes the event after the third.
TEST_F(Driver, AMemberBreaksThePrismWithTheEnergyOfAnEarlierPlay) {
    DriveVisits("station/prism_break", {"1_first_play.visit", "2_break.visit", "3_complete.visit"});
}

// A member's second credit chooses the skill analyzer at mode select, plays a course and leaves at the title; the
// third finds the course select where the second left it, and the fourth, which clears the course a level above, is
// asked whether to take its skill name.
TEST_F(Driver, AMemberPlaysASkillAnalyzerCourseFromTheTitle) {
    DriveVisits("events/course_from_title",
                {"1_first_credit.visit", "2_skill_analyzer.visit", "3_back_at_level.visit", "4_new_skill_name.visit"});
}

// On the two-screen cabinet, the pass's second credit chooses the skill analyzer and finds the championship's course
// at the course select's top level.
TEST_F(Driver, AMemberFindsTheChampionshipCourseOnTheTwoScreenCabinet) {
    DriveVisits("events/course_from_title_wlk", {"1_first_credit.visit", "2_championship.visit"});
}

// A pass whose first credit ended before it had a profile comes back to a service that keeps a player of an earlier
// version for it: the card entry offers to take that player over.
TEST_F(Driver, APassWithoutAProfileIsOfferedThePlayerOfAnEarlierVersion) {
    DriveVisits("card_entry/inheritance", {"1_registered.visit", "2_declined.visit"});
}

// The same in Korea, in Korean, where yes goes on to the terms.
TEST_F(Driver, APassWithoutAProfileIsOfferedThePlayerOfAnEarlierVersionInKorean) {
    DriveVisits("card_entry/inheritance_region_k", {"1_registered.visit", "2_taken_over.visit"});
}

// A member's second credit, a blaster start, is introduced to the newest Zuda Rozud course at music select, plays it
// and wears its points down on the result.
TEST_F(Driver, AMemberPlaysTheNewestZudaRozudCourseFromTheTitle) {
    DriveVisits("events/zuda_rozud_from_title", {"1_first_credit.visit", "2_blaster_start.visit"});
}

// A member whose service setting asks for the adventure's short walk walks a map once in full; the next walk there,
// which reaches no reward, shows only the pop-up on the total result.
TEST_F(Driver, AMembersSecondWalkOfAMapTakesTheShortFormThatTheServiceKeeps) {
    DriveVisits("events/adventure_from_title", {"1_first_walk.visit", "2_short_walk.visit"});
}

// A member who wins the ranked arena battle three credits running is told of the streak on the third total result.
TEST_F(Driver, AMembersThirdArenaWinInARowNamesItsStreak) {
    DriveVisits("credit/arena_win_streak", {"1_first_win.visit", "2_second_win.visit", "3_third_win.visit"});
}

// One cabinet, switched off between two visits of the same pass: what the first stored, the second finds.
TEST_F(Driver, APassKeepsItsNameScoresAndOptionsThroughARestart) {
    DriveVisits("credit/two_visits", {"1_new_card.visit", "2_same_card.visit"});
}

// A cabinet switched off in a credit and on again, on another address, lets its own player back in at once.
TEST_F(Driver, ACabinetSwitchedOffInACreditGivesItsPlayerBackTheCard) {
    DriveVisits("card_entry/held_through_restart", {"1_switched_off.visit", "2_back.visit"});
}

// A cabinet with fresh settings asks for the knob calibration; what the operator saved, the next boot keeps.
TEST_F(Driver, ACabinetsOperatorSettingsSurviveARestart) {
    DriveVisits("test_menu/restart", {"1_fresh.visit", "2_restarted.visit"});
}

// A cabinet whose stored price patterns hold a service limit that no page can set: the operator's pages still work.
TEST_F(Driver, ACabinetWithADamagedServiceLimitChangesItsServiceRemain) {
    std::string words;
    for (int pattern = 0; pattern < 3; ++pattern)
        words += pattern == 0 ? "6400000001000000000000000a000000ffffffffa401000094020000640000002c010000"
                              : "6400000001000000000000000a0000000a000000a401000094020000640000002c010000";
    words += std::string(8 * 8, '0');
    fs::create_directories(Path("state") / "dev/nvram");
    std::ofstream(Path("state") / "dev/nvram/rb_vcoin.xml")
        << "<?xml version=\"1.0\"?>\n<cabinet>\n  <vcoin __type=\"bin\">" << words << "</vcoin>\n</cabinet>\n";
    DriveVisits("test_menu/damaged_prices", {"1_service_remain.visit"});
}

// A cabinet whose last boot was an older version asks for the settings update, and the operator makes it.
TEST_F(Driver, AnUpdatedCabinetResetsItsPricesWhenTheOperatorAgrees) {
    PutOlderLastBoot();
    DriveVisits("test_menu/settings_update", {"1_update.visit"});
}

TEST_F(Driver, AnUpdateWithDamagedFactoryFilesIsMadeAndCarriesNoDamageOver) {
    PutOlderLastBoot();
    DriveVisits("test_menu/settings_update_damaged", {"1_update.visit", "2_start.visit"});
}
