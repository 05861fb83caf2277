/*
 * Runs the impossible-notes check over a list of musics and shows the outcome on a developer
 * screen. RunCheck reads the list, passes each music's five slots to CheckChart, collects the
 * lines in one string and writes it in a single step at the end. The scene is in one of two
 * states, told apart by m_checked: before a check it handles the mode menu, afterwards it only
 * draws the summary. Check is the one way from the first state to the second, whether called from
 * OnAttach or from the menu.
 */
#include "scene/developer/charts/impossible_notes_scene.h"

#include <optional>

#include "chart/model/fumen_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_paths.h"
#include "gamedata/music/music_queries.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "qz2d/font/font_manager.h"
#include "scene/developer/page_controls.h"

namespace {

using namespace developer;

constexpr const char* kListFile = "CheckTargetMusic.txt";
constexpr const char* kReportFile = "ImpossibleNotes.csv";
constexpr int kChartSlots = 5;
constexpr std::uint32_t kMaxLevel = 19;
constexpr int kExcludedMusic[] = {1259, 1438};

constexpr int kTextX = 30;
constexpr int kMenuY = 50;
constexpr int kMenuStep = 25;

/// The mode menu: each row's id is a mode, but for the last, whose id leaves.
struct MenuRow {
    int id;
    const char* label;
};
// The ids of the first two rows are cast to NotesCheckMode, so they must match its values 0 and 1.
constexpr MenuRow kMenu[] = {{0, "NOTES CHECK NORMAL"}, {1, "NOTES CHECK HARD"}, {2, "> Exit"}};
constexpr int kExitId = 2;
constexpr int kMenuRows = static_cast<int>(std::size(kMenu));

bool IsExcluded(const MusicInfoEntry& music, int slot) {
    // The cast turns a negative level into a huge number, so only levels 0 to 19 pass this test:
    // -1 becomes 4294967295.
    return static_cast<std::uint32_t>(music.level[slot]) > kMaxLevel ||
           std::ranges::find(kExcludedMusic, music.id) != std::end(kExcludedMusic);
}

/// Checks one chart and adds its lines to the report.
void CheckChart(const MusicInfoEntry& music, int slot, NotesCheckMode mode, std::string& report,
                CCheckImpossibleNotes::Summary& summary) {
    if (IsExcluded(music, slot))
        return;
    const std::string path = GetMusicChartPath(music, slot);
    const std::shared_ptr<Game::IFumenData> chart = Game::LoadFumenData(path);
    // An unreadable chart is counted as a failure but gets no line in the report.
    if (!chart) {
        zel_log_warning("developer", "impossible notes: the chart %s cannot be read", path.c_str());
        ++summary.failures;
        return;
    }
    ++summary.charts;
    const std::string title = GetChartTitle(music, slot, true);
    const std::vector<NotesProblem> problems = FindImpossibleNotes(*chart, slot, mode);
    for (const NotesProblem& problem : problems)
        report += FormatProblemLine(music.id, slot, title, problem);
    // Each chart that was read leaves at least one line, which shows that it was checked.
    if (problems.empty())
        report += FormatNoProblemLine(music.id, slot, title);
    summary.problems += static_cast<int>(problems.size());
}

}  // namespace

CCheckImpossibleNotes::Summary CCheckImpossibleNotes::RunCheck(NotesCheckMode mode) {
    Summary summary;
    const std::optional<std::string> list = zel::ReadFile(kListFile);
    if (!list) {
        zel_log_warning("developer", "impossible notes: %s cannot be read", kListFile);
        // There is no return here: the report is still written, with nothing but its header.
        summary.nothingChecked = std::string(kListFile) + " cannot be read.";
    }
    std::string report = std::string(kImpossibleNotesHeader) + "\r\n";
    for (const int id : list ? ParseTargetMusicList(*list) : std::vector<int>()) {
        // An id that FindMusic does not find is passed over without being counted.
        if (const MusicInfoEntry* music = FindMusic(id)) {
            for (int slot = 0; slot < kChartSlots; ++slot)
                CheckChart(*music, slot, mode, report, summary);
        }
    }
    if (!zel::WriteFile(kReportFile, report)) {
        zel_log_warning("developer", "impossible notes: %s cannot be written", kReportFile);
        // Replaces the message about an unreadable list if both files fail.
        summary.nothingChecked = std::string(kReportFile) + " cannot be written.";
        return summary;
    }
    // Testing `list` keeps the more exact message about an unreadable list from being overwritten.
    if (list && summary.charts == 0)
        summary.nothingChecked = "The list names no chart that could be checked.";
    zel_log_info("developer", "impossible notes: %d charts checked, %d problems, %d unreadable", summary.charts,
                 summary.problems, summary.failures);
    return summary;
}

bool CCheckImpossibleNotes::OnAttach(const framework::SceneValue& param) {
    CBaseScene::OnAttach();
    // The whole check runs inside this call, so the menu is never shown for a caller that passes a
    // mode.
    if (const auto mode = param.As<NotesCheckMode>())
        Check(*mode);
    return true;
}

void CCheckImpossibleNotes::OnDetach() {
    CBaseScene::OnDetach(true);
}

void CCheckImpossibleNotes::Check(NotesCheckMode mode) {
    zel_log_info("developer", "impossible notes: %s check", mode == NotesCheckMode::Hard ? "hard" : "normal");
    m_summary = RunCheck(mode);
    // From here on OnUpdate ignores the menu and OnDraw shows the result; nothing in this class
    // sets the flag back.
    m_checked = true;
}

void CCheckImpossibleNotes::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    if (!m_checked) {
        // The cursor indexes kMenu just below, so it has to be wrapped before START is tested.
        m_cursor = WrapIndex(m_cursor + CursorStep(), kMenuRows);
        if (IsStartTriggered()) {
            if (kMenu[m_cursor].id == kExitId)
                Return();
            else
                Check(static_cast<NotesCheckMode>(kMenu[m_cursor].id));
        } else if (IsBackCombination()) {
            Return();
        }
    }
    // Runs on each update, also after Return() or a finished check.
    CBaseScene::OnUpdate(childReturned, result);
}

void CCheckImpossibleNotes::DrawMenu() const {
    for (int row = 0; row < kMenuRows; ++row) {
        FontManager::PrintEx(kTextX, kMenuY + kMenuStep * row, row == m_cursor ? kRed : kWhite, FontManager::kSmallFont,
                             TextAlign::kLeft, "%s", kMenu[row].label);
    }
}

void CCheckImpossibleNotes::OnDraw() {
    if (!m_checked)
        return DrawMenu();
    const auto print = [](int y, const char* text) {
        // The text goes through "%s" so that a percent sign in it is not read as a format.
        FontManager::PrintEx(kTextX, y, kWhite, FontManager::kSmallFont, TextAlign::kLeft, "%s", text);
    };
    if (!m_summary.nothingChecked.empty()) {
        print(50, "Nothing was checked.");
        print(100, m_summary.nothingChecked.c_str());
    } else {
        print(50, "Check the end.");
        print(100, "The results are output to the");
        // The file name is written out here, so it has to be changed together with kReportFile.
        print(125, "contents\\ImpossibleNotes.csv.");
    }
    print(175, "check version 20241004");
}
