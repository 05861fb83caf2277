#include "tools/drive/run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/audio/queue_meter.h"
#include "host/cabinet/player_controls.h"
#include "host/display/display.h"
#include "host/gfx/capture.h"
#include "host/launcher/boot.h"
#include "host/zel/fs.h"
#include "host/zel/missing.h"
#include "host/zel/net_info.h"
#include "tools/drive/developer_config_file.h"
#include "tools/drive/failure_guard.h"
#include "tools/drive/lockstep.h"
#include "tools/drive/session.h"
#include "tools/drive/stall_probe.h"

namespace fs = std::filesystem;
using launcher::BootError;

namespace drive {
namespace {

constexpr char kKoreanRegion = 'k';
/// What the glyph cache logs of a character that its font lacks.
constexpr std::string_view kUnknownCharacter = "unknown character";
/// What the graphics device and the display log of a call into OpenGL from a thread without the context, of a
/// context asked for while another thread holds it, which the graphics driver would take without a word, and, in the
/// sanitized builds, of a call outside a turn in the driver.
constexpr std::string_view kContextMisuses[] = {"without its context", "another thread holds current",
                                                "outside a turn in the graphics driver"};

/// A state folder for one run.
class TemporaryState {
public:
    TemporaryState() : m_path((fs::temp_directory_path() / "quillmarrow-drive-XXXXXX").string()) {
        if (!mkdtemp(m_path.data()))
            throw BootError("cannot make " + m_path);
    }
    ~TemporaryState() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }

    fs::path Path() const { return m_path; }

private:
    std::string m_path;
};

void PlayThrough(Session& session, RunOptions& options) {
    std::optional<TemporaryState> temporaryState;
    if (options.cabinet.state.empty())
        options.cabinet.state = temporaryState.emplace().Path();
    session.SetStateFolder(options.cabinet.state);
    std::optional<zel::SteppedClock> steppedClock;
    if (!options.realTime && !options.realClock)
        steppedClock.emplace();
    // A run meets only the cabinets that name its address: on the real clock as on the stepped one it keeps to a
    // loopback address of its own, where the machine's own address would be shared by every run at once.
    if (!options.cabinet.address)
        options.cabinet.address = zel::PrivateAddress(1);
    std::optional<Lockstep> lockstep;
    if (!options.pairFile.empty()) {
        lockstep.emplace(options.pairFile, options.pairCabinets);
        session.SetBeforeEachFrame("lockstep", [&lockstep] { lockstep->BeforeFrame(); });
    }
    zel::FixSeeds(options.seed);
    gfx::SetScreenDrawing(!options.draw.noDraw);

    const launcher::OpenDisplay screens(options.realTime ? display::Backend::Desktop : display::Backend::Headless);
    const launcher::Boot boot(options.cabinet);
    PutDeveloperConfig(options.developerConfig);
    std::optional<cabinet::PlayerControls> controls;
    if (options.realTime)
        controls.emplace();

    app::GetAppDriver() = &session;
    const launcher::RunResult result = boot.Run({dll_entry_init, dll_entry_main});
    app::GetAppDriver() = nullptr;
    session.SetBeforeEachFrame("lockstep", {});
    if (!result.initialised || result.exitCode != 0)
        throw BootError("the game did not start; its exit code was " + std::to_string(result.exitCode));
}

/// False when something is missing that should be there. The list of what may be missing is the checkout's, which
/// the build links beside its programs: a driver copied out of its build finds none, and says so, for without it
/// everything that the list excuses fails the scenario.
bool CheckMissing(Report& report, FailureGuard& guard) {
    const fs::path optionalList = launcher::Options::ProgramFolder().parent_path() / "checkout/content/optional.txt";
    report.missing = zel::MissingReports();
    const std::optional<std::string> listed = ReadHostFile(optionalList);
    std::string excuses = listed.value_or("");
    for (const std::string& pattern : report.excused)
        excuses.append("\n").append(pattern);
    const auto unexcused = FindUnexcused(report.missing, excuses);
    guard.Enter("missing");
    if (!listed && !unexcused.empty())
        guard.Print("cannot read " + optionalList.string() +
                    ", which excuses what may be missing: a driver outside its build needs the checkout linked there");
    for (const std::string& entry : unexcused)
        guard.Print(entry);
    return unexcused.empty();
}

/// Korea's texts are Korean, which only a font set with the Korean face draws: a character that no face of the set has
/// is logged, and there it fails the run, as a text drawn in blanks.
bool CheckCharacters(const Report& report, char region, FailureGuard& guard) {
    if (region != kKoreanRegion)
        return true;
    const auto unknown = std::ranges::count_if(
        report.warnings, [](const std::string& line) { return line.find(kUnknownCharacter) != line.npos; });
    if (unknown == 0)
        return true;
    guard.Enter("characters");
    guard.Print(std::to_string(unknown) + " characters drawn with a font set that lacks them");
    return false;
}

/// Every call into the graphics driver comes from the thread that holds its context, in a turn, and no context is held
/// by two.
bool CheckContexts(const Report& report, FailureGuard& guard) {
    const auto misuses = std::ranges::count_if(report.warnings, [](const std::string& line) {
        return std::ranges::any_of(kContextMisuses,
                                   [&](std::string_view text) { return line.find(text) != line.npos; });
    });
    if (misuses == 0)
        return true;
    guard.Enter("contexts");
    guard.Print(
        "the graphics driver was called without its context or outside a turn, or a context was asked for on "
        "a second thread");
    return false;
}

void RecordSoundQueue(Report& report) {
    for (const audio::QueueSecond& second : audio::ReadQueueSeconds())
        report.soundQueue.push_back({{"lowest_spare", second.lowestSpare},
                                     {"highest_spare", second.highestSpare},
                                     {"mean_spare", second.meanSpare},
                                     {"mean_lag", second.meanLag},
                                     {"highest_lag", second.highestLag},
                                     {"reserve", second.reserve},
                                     {"underruns", second.underruns},
                                     {"corrected", second.correctedFrames},
                                     {"longest_write_gap_us", second.longestWriteGap},
                                     {"write_gap_cpu_us", second.writeGapCpu},
                                     {"write_gap_faults", second.writeGapFaults},
                                     {"write_gap_waits", second.writeGapWaits},
                                     {"write_gap_preemptions", second.writeGapPreemptions},
                                     {"latest_card_wake_us", second.latestWriterWake},
                                     {"longest_read_gap_us", second.longestReadGap},
                                     {"waits", second.waits},
                                     {"longest_wait_us", second.longestWait},
                                     {"card_moves", second.writerMoves},
                                     {"card_gaps", second.cardGaps},
                                     {"device_gaps", second.deviceGaps},
                                     {"driver_held_us", second.driverHeld}});
}

void RecordStalls(Report& report, const StallProbe& probe) {
    report.probedProcessors = probe.CountProcessors();
    report.machineStalls = probe.TakeStalls();
    report.droppedStalls = probe.CountDropped();
}

bool SaveReport(const Report& report, const fs::path& path, FailureGuard& guard) {
    if (path.empty() || std::ofstream(path) << report.ToJson() << std::flush)
        return true;
    guard.Enter("report");
    guard.Print("cannot write " + path.string());
    return false;
}

}  // namespace

int RunScenario(const Scenario& scenario, RunOptions options) {
    if (options.showLog)
        zel::SetConsoleLogLevel(zel::LogLevel::Misc);
    FailureGuard guard(options.scenario.string(), std::chrono::seconds(options.hangSeconds));
    Session session(scenario, options.draw, guard);
    if (session.HasFailed())
        return launcher::kExitFailure;
    std::unique_ptr<StallProbe> probe;
    if (options.probeStalls && !(probe = StallProbe::Start())) {
        std::fprintf(stderr, "quillmarrow-drive: the stall probe cannot take a real-time priority\n");
        return launcher::kExitBadUsage;
    }
    session.GetReport().probesStalls = probe != nullptr;

    bool held = true;
    try {
        PlayThrough(session, options);
    } catch (const BootError& error) {
        guard.Print(error.what());
        held = false;
    }
    held &= CheckMissing(session.GetReport(), guard);
    held &= CheckCharacters(session.GetReport(), options.cabinet.region, guard);
    held &= CheckContexts(session.GetReport(), guard);
    RecordSoundQueue(session.GetReport());
    if (probe)
        RecordStalls(session.GetReport(), *probe);
    held &= SaveReport(session.GetReport(), options.report, guard);
    return held && !session.HasFailed() ? EXIT_SUCCESS : launcher::kExitFailure;
}

std::optional<std::string> ReadHostFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace drive
