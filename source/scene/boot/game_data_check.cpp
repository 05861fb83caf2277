/*
 * Turns the state of the game data on disk into one line of the boot check list. The database
 * comes first, then the credit packages, then the charts, and a failure in either of the first two
 * ends the check before any chart is opened. The chart survey yields a set of bad charts, which is
 * handed on to the music queries, and a count of playable music, which decides between Failed and
 * the milder results. The log takes every fault, while the returned message names one file at
 * most.
 */
#include "scene/boot/game_data_check.h"

#include <optional>
#include <set>

#include "chart/reader/nyl_file.h"
#include "gamedata/music/chart_faults.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_paths.h"
#include "gamedata/music/music_queries.h"
#include "host/zel/log.h"
#include "platform/text/format.h"
#include "ui/credit_packages.h"

namespace {

constexpr const char* kCategory = "DataCheck";

struct ChartSurvey {
    std::set<gamedata::MusicChartKey> unplayable;
    int playableMusics = 0;
    std::string firstFault;  ///< for the check list
};

/// The charts whose music has no files of its own are made when they are played, from the charts of the
/// others: they are not counted as playable music, as they cannot be made when no other chart plays.
bool HasChartFiles(const MusicInfoEntry& music) {
    return music.id != gamedata::kGeneratedMusicId;
}

ChartSurvey SurveyCharts(const std::vector<MusicInfoEntry>& musics) {
    ChartSurvey survey;
    for (const MusicInfoEntry& music : musics) {
        if (!HasChartFiles(music))
            continue;
        // One good chart is enough to count the music, so the flag starts false and stays true
        // once set. A music without any chart level adds nothing to the count and no fault either.
        bool playable = false;
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            if (!gamedata::IsChartLevel(gamedata::GetChartLevel(music, chart)))
                continue;
            const std::string path = GetMusicChartPath(music, chart);
            const std::optional<NYLTYPES::ChartFault> fault = CNylFile::Check(path);
            playable = playable || !fault;
            if (!fault)
                continue;
            survey.unplayable.insert({music.id, chart});
            zel_log_warning(kCategory, "chart \"%s\" line %d %s; music %d does not offer it", path.c_str(), fault->line,
                            fault->reason.c_str(), music.id);
            if (survey.firstFault.empty())
                survey.firstFault = FormatString("%s:%d", path.substr(path.rfind('/') + 1).c_str(), fault->line);
        }
        survey.playableMusics += playable ? 1 : 0;
    }
    return survey;
}

/// Nothing when every package of the screens that each credit passes would load.
std::optional<BootItemStatus> CheckCreditPackages() {
    const std::vector<ui::PackageFault> faults = ui::FindCreditPackageFaults();
    for (const ui::PackageFault& fault : faults)
        zel_log_warning(kCategory, "%s %s; no credit can be shown, so no coin is taken", fault.file.c_str(),
                        fault.fault.c_str());
    if (faults.empty())
        return std::nullopt;
    const std::string& file = faults.front().file;
    // Counts the faults beyond the one named: three give " (+2)", one gives nothing.
    const std::string more = faults.size() > 1 ? FormatString(" (+%zu)", faults.size() - 1) : "";
    return BootItemStatus{.state = BootItemState::Failed,
                          .message = FormatString("SSD DATA ERROR (GRAPHIC): %s%s",
                                                  file.substr(file.rfind('/') + 1).c_str(), more.c_str())};
}

}  // namespace

namespace scene {

BootItemStatus CheckGameData() {
    std::string error;
    const std::optional<std::vector<MusicInfoEntry>> musics = CMusicInfoGameData::ReadMusicDbFileAhead(&error);
    if (!musics) {
        const std::string path(CMusicInfoGameData::kMusicDbPath);
        zel_log_warning(kCategory, "music database \"%s\" %s; no music can be played, so no coin is taken",
                        path.c_str(), error.c_str());
        gamedata::SetUnplayableCharts({});
        return {.state = BootItemState::Failed,
                .message = FormatString("%s %s", path.substr(path.rfind('/') + 1).c_str(), error.c_str())};
    }
    // A package fault ends the check here, so the message names the package even when charts are
    // bad too.
    if (std::optional<BootItemStatus> packages = CheckCreditPackages())
        return *packages;
    ChartSurvey survey = SurveyCharts(*musics);
    // Taken before the move below, after which the set's size can no longer be relied on.
    const std::size_t faults = survey.unplayable.size();
    gamedata::SetUnplayableCharts(std::move(survey.unplayable));

    // Also reached without a single fault, when the database is empty or lists nothing but the
    // generated music.
    if (survey.playableMusics == 0) {
        zel_log_warning(kCategory, "no music can be played, so no coin is taken");
        return {.state = BootItemState::Failed, .message = "NO PLAYABLE MUSIC"};
    }
    if (faults == 0)
        return {.state = BootItemState::Ok};
    // The check list has room for one file name.
    const std::string more = faults > 1 ? FormatString(" (+%zu)", faults - 1) : "";
    return {.state = BootItemState::Passed,
            .message = FormatString("NOT PLAYABLE: %s%s", survey.firstFault.c_str(), more.c_str())};
}

}  // namespace scene
