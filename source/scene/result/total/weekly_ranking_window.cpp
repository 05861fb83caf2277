#include "scene/result/total/weekly_ranking_window.h"

#include <algorithm>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "host/zel/time.h"
#include "io/input.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace {

constexpr int kPackage = 322;
constexpr QZ2D::Priority kPriority = 60;
constexpr std::uint32_t kStayMs = 3000;
constexpr int kShowSound = 2;   // TransitionIn.
constexpr int kLeaveSound = 1;  // TransitionOut.

const char* GetChartLabel(const MusicInfoEntry& music, int chart) {
    constexpr const char* kLabels[] = {"NOV", "ADV", "EXH", "", "MXM"};
    if (chart != 3)
        return chart >= 0 && chart < gamedata::kChartCount ? kLabels[chart] : "";
    switch (GetDifficultyType(music, chart)) {
        case DifficultyKind::Orvelle: return "ORV";
        case DifficultyKind::Brandel: return "BRD";
        case DifficultyKind::Solante: return "SLN";
        case DifficultyKind::Tremin: return "TRM";
        case DifficultyKind::Kastro: return "KST";
        default: return "MXM";
    }
}

std::string FormatPeriod(std::uint32_t seconds) {
    const ZelDate date = zel_time_to_date_utc(seconds);
    return FormatString("%04d/%02d/%02d %2d:%02d", date.year + 1900, date.month + 1, date.day, date.hour, date.minute);
}

const char* GetRankColours(int rank) {
    switch (rank) {
        case 1: return "[c:FFFFFF:FFFFFF:FFEEAA:E6B422]";
        case 2: return "[c:FFFFFF:FFFFFF:CCCCCC:AAAAAA]";
        case 3: return "[c:F5B1AA:F5B1AA:C0A080:8C4841]";
        default: return "";
    }
}

}  // namespace

namespace scene {

std::optional<WeeklyRankingLine> BuildWeeklyRankingLine(const WeeklyMusicRanking::Entry& record) {
    const auto& weeks = gamedata::GameData<CCommonGameData>().weeklyMusics;
    const auto week = std::ranges::find(weeks, record.music_id, &gamedata::WeeklyMusic::music_id);
    if (week == weeks.end() || !FindMusic(record.music_id))
        return std::nullopt;
    const auto& own = gamedata::GetPlayerInfo().weeklyMusics;
    const auto mine = std::ranges::find_if(own, [&](const gamedata::WeeklyMusicResult& result) {
        return result.weekId == record.week_id && result.musicId == record.music_id &&
               result.musicType == record.music_type;
    });
    const std::int64_t before = mine == own.end() ? 0 : mine->exScore;
    const std::int64_t gain = std::max<std::int64_t>(0, static_cast<std::int64_t>(record.exscore) - before);
    if (gain == 0)
        return std::nullopt;
    return WeeklyRankingLine{FormatString("%u (+%d)", record.exscore, static_cast<int>(gain)),
                             record.rank,
                             record.music_id,
                             record.music_type,
                             week->start,
                             week->end};
}

}  // namespace scene

bool WeeklyRankingWindow::Initialize() {
    if (m_layer)
        return false;
    m_layer.reset(GraphicUtility::CreateLayerById(kPackage, "win_common", kPriority));
    if (!m_layer)
        return false;
    m_layer->Stop(false);
    m_runner.Start(this, &WeeklyRankingWindow::StateFuncIdle);
    return true;
}

void WeeklyRankingWindow::Show() {
    m_runner.ChangeState(&WeeklyRankingWindow::StateFuncShow, Step::Load);
}

void WeeklyRankingWindow::LoadRecords() {
    WeeklyMusicRanking& ranking = network::GetEventReplies().weeklyMusic;
    if (!gamedata::GetPlayerInfo().hasCard)
        ranking = {};
    m_records.clear();
    if (ranking.state == WeeklyMusicRanking::State::Filled)
        m_records.assign(ranking.entries.begin(), ranking.entries.end());
}

bool WeeklyRankingWindow::ShowNextRecord() {
    // A record that did not improve is passed over, so that those behind it still show.
    while (!m_records.empty()) {
        const WeeklyMusicRanking::Entry record = m_records.front();
        m_records.pop_front();
        const std::optional<scene::WeeklyRankingLine> line = scene::BuildWeeklyRankingLine(record);
        if (!line)
            continue;
        const MusicInfoEntry* music = FindMusic(line->musicId);
        const int chart = std::clamp(line->chart, 0, gamedata::kChartCount - 1);
        m_text.SetupOnClip(m_layer.get(), "text_usr", kPriority);
        m_text.SetText(
            FormatString("[sz:40][c:ff9167]NEW SCORE ATTACK BEST[/c][br:20][f:12][sz:26]%s [[%s][br:16]"
                         "[sz:22][c:fff000]%s - %s[/c][br:24][sz:32]%s[br:12]%s%d[/c]",
                         GetChartTitle(*music, chart, true).c_str(), GetChartLabel(*music, line->chart),
                         FormatPeriod(line->periodStart).c_str(), FormatPeriod(line->periodEnd).c_str(),
                         line->score.c_str(), GetRankColours(line->rank), line->rank));
        return true;
    }
    return false;
}

void WeeklyRankingWindow::StateFuncShow() {
    switch (m_runner.GetStep<Step>()) {
        case Step::Load:
            LoadRecords();
            m_runner.ChangeStep(Step::Next);
            break;
        case Step::Next:
            if (m_runner.IsFirstFrameOfStep()) {
                if (!ShowNextRecord()) {
                    m_runner.ChangeStep(Step::End);
                    break;
                }
                CtrlSound::Play(Sound::Bank::TransitionIn, kShowSound);
                m_layer->SetFrame(0, true, true);
                m_layer->Play(true);
            } else if (m_layer->IsPastLabel("in_end")) {
                m_runner.ChangeStep(Step::Stay);
            }
            break;
        case Step::Stay:
            if (m_runner.GetMsInStep() < kStayMs && !IOUtility::IsTriggered(IO::Switch::Start))
                break;
            CtrlSound::Play(Sound::Bank::TransitionOut, kLeaveSound);
            m_layer->SetFrameLabel("out", true, true);
            m_runner.ChangeStep(Step::Leave);
            break;
        case Step::Leave:
            if (m_layer->IsPastLabel("out_end")) {
                m_layer->Stop(false);
                m_text.SetText({});
                m_runner.ChangeStep(Step::More);
            }
            break;
        case Step::More: m_runner.ChangeStep(m_records.empty() ? Step::End : Step::Next); break;
        case Step::End: m_runner.ChangeState(&WeeklyRankingWindow::StateFuncIdle); break;
    }
}

void WeeklyRankingWindow::Update() {
    m_runner.Update();
    m_text.Update();
}

void WeeklyRankingWindow::Draw() {
    m_text.Draw();
}
