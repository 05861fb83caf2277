/*
 * Shows the improved weekly records of the credit one by one in a popup window. Show starts a
 * state machine that Update drives: it copies the entries of the network reply into a queue, then
 * for each record fills the texts, plays the window in, waits, and plays it out. ShowNextRecord
 * takes records off the queue, BuildWeeklyRankingLine decides whether one is worth showing, and
 * FormatWeeklyRankingTexts turns it into marked-up strings. Initialize must have succeeded before
 * Show, because the show state uses the layer without testing it. When the queue is used up the
 * runner returns to idle, which IsIdle reports.
 */
#include "scene/result/total/weekly_ranking_window.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/text/translations.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "io/input.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/layer_utility.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace {

constexpr int kPackage = 322;
constexpr QZ2D::Priority kPriority = 60;
constexpr std::uint32_t kStayMs = 3000;
constexpr int kShowSound = 2;   // TransitionIn.
constexpr int kLeaveSound = 1;  // TransitionOut.
constexpr char kTextClip[] = "text_usr";
/// The title runs along its line when it is longer than the window.
constexpr qz2d::Marquee kTitleMarquee{.speed = 1.5f, .pause = 120, .gap = 40, .boxWidth = 0};
/// Beside the window, from its text's top left corner.
constexpr char kPictures[] =
    "[img:ver06/cmn_window.ifs:chara_rank_vellum -70,70 1.00x1.00 f:on]"
    "[img:ver06/cmn_window.ifs:chara_rank_blot 680,120 1.00x1.00 f:on]";

/// Key 0 ends with a space, keys 1, 3, 4 and 5 with an ideographic one.
constexpr const char* kMessage =
    "[sz:40][ol:5][olc:000][c:ff9167,ff7949,ffb48c,ef3028]スコアアタックのスコアを更新しました！[/c][/olc][/ol][/sz]"
    "[br:260] "_sjis;
constexpr const char* kTitleFormat = " [br:10]%s[sz:22]%s [[%s][br:110]　"_sjis;
// Takes a font tag and then ten numbers, the start before the end. A translation has to keep the
// placeholders in this order, since the arguments are passed in a fixed one.
constexpr const char* kPeriodFormat =
    " [br:290]%s[sz:22][ol:5][olc:000][c:fff000]%04d/%02d/%02d %2d:%02d ～ %04d/%02d/%02d %2d:%02d"_sjis;
constexpr const char* kCaptions =
    " [sz:32][ol:5][olc:000][br:71][c:ffffff]現在のスコア[br:16]現在の順位　[posx:450]　"_sjis;
constexpr const char* kScoreFormat = " [sz:32][ol:5][olc:000][br:71][c:ffffff]%s [br:16] [posx:%d]　"_sjis;
constexpr const char* kRankFormat = " [sz:32][ol:5][olc:000][br:71][c:ffffff] [br:16]%s [posx:%d]　"_sjis;
constexpr const char* kRankText = "%d 位"_sjis;
/// A translation that draws in a font of its own (the Korean one) opens it with this tag.
constexpr std::string_view kFontTag = "[f:";
constexpr char kFontEnd[] = "[/f]";
constexpr char kTitleFont[] = "[f:12]";
/// The score and the rank are placed by their width in bytes.
constexpr int kScoreRight = 58;
constexpr int kRankRight = 2;
// The distance that one byte of text counts for in the posx values of the score and the rank.
constexpr int kPlaceWidth = 24;

// Slot 3 is left blank in the table because its label follows from the music's difficulty type. A
// chart outside the table gives an empty label.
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

// From rank 4 on no tag is added, and the white set by kRankFormat remains.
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
    // ShowNextRecord relies on this test: it uses the result of FindMusic for the same id without
    // checking it.
    if (week == weeks.end() || !FindMusic(record.music_id))
        return std::nullopt;
    const auto& own = gamedata::GetPlayerInfo().weeklyMusics;
    const auto mine = std::ranges::find_if(own, [&](const gamedata::WeeklyMusicResult& result) {
        return result.weekId == record.week_id && result.musicId == record.music_id &&
               result.musicType == record.music_type;
    });
    // A player without a result for this week, music and type starts from 0, so the whole score
    // counts as gain.
    const std::int64_t before = mine == own.end() ? 0 : mine->bestBeforeCredit;
    // Worked out in 64 bits, so that a score below the earlier best goes negative instead of
    // wrapping, and then becomes 0. A score of 950 after a best of 900 gives 50 and the text "950
    // (+50)"; an equal score gives 0 and no line.
    const std::int64_t gain = std::max<std::int64_t>(0, static_cast<std::int64_t>(record.exscore) - before);
    if (gain == 0)
        return std::nullopt;
    return WeeklyRankingLine{FormatString("%u (+%d)", record.exscore, static_cast<int>(gain)),
                             FormatString("%u [c:fff000](+%d)", record.exscore, static_cast<int>(gain)),
                             record.rank,
                             record.music_id,
                             record.music_type,
                             week->start,
                             week->end};
}

WeeklyRankingTexts FormatWeeklyRankingTexts(const WeeklyRankingLine& line, const std::string& title,
                                            const char* chartLabel) {
    // Years count from 1900 and months from 0, hence the additions further down: year 124 and
    // month 0 print as 2024/01. The times are shown in UTC.
    const ZelDate start = zel_time_to_date_utc(line.periodStart);
    const ZelDate end = zel_time_to_date_utc(line.periodEnd);
    // The rank's own font ends with it, so that the ideographic space after it is read as the game's code page; and
    // the rank is placed by the bytes that it shows, without its tags.
    std::string rank = FormatString(gamedata::TranslateText(kRankText).data(), line.rank);
    const int rankWidth = static_cast<int>(StripTags(rank).size());
    if (rank.find(kFontTag) != std::string::npos)
        rank += kFontEnd;
    // The order is that of m_texts, where Initialize gives key 1, the title, its marquee. The
    // score's place uses the plain text, as the colour tag would count as width: "950 (+50)" has 9
    // bytes, so posx is 58 - 24 * 9 = -158. An untranslated rank of 12 has 5 bytes in Shift-JIS,
    // so posx is (2 - 5) * 24 = -72.
    return {
        std::string(gamedata::TranslateText(kMessage)),
        FormatString(kTitleFormat, kTitleFont, title.c_str(), chartLabel),
        FormatString(gamedata::TranslateText(kPeriodFormat).data(), kTitleFont, start.year + 1900, start.month + 1,
                     start.day, start.hour, start.minute, end.year + 1900, end.month + 1, end.day, end.hour,
                     end.minute),
        std::string(gamedata::TranslateText(kCaptions)),
        FormatString(kScoreFormat, line.colouredScore.c_str(),
                     kScoreRight - kPlaceWidth * static_cast<int>(line.score.size())),
        FormatString(kRankFormat, (GetRankColours(line.rank) + rank).c_str(), (kRankRight - rankWidth) * kPlaceWidth)};
}

}  // namespace scene

// Works once: a second call returns false and leaves the window as it is. If the layer could not
// be created, m_layer stays null and the call can be repeated.
bool WeeklyRankingWindow::Initialize() {
    if (m_layer)
        return false;
    m_layer.reset(GraphicUtility::CreateLayerById(kPackage, "win_common", kPriority));
    if (!m_layer)
        return false;
    m_layer->Stop(false);
    // All texts sit on the same clip. Only key 1 gets the marquee, matching the title's place in
    // WeeklyRankingTexts.
    for (int key = 0; CULKazariFont & text : m_texts) {
        text.SetupOnClip(m_layer.get(), kTextClip, kPriority, {}, vem::kWhite, true,
                         key++ == 1 ? std::optional(kTitleMarquee) : std::nullopt);
    }
    m_runner.Start(this, &WeeklyRankingWindow::StateFuncIdle);
    return true;
}

// Only switches the state; the reply is read later, when Update runs the Load step.
void WeeklyRankingWindow::Show() {
    m_runner.ChangeState(&WeeklyRankingWindow::StateFuncShow, Step::Load);
}

void WeeklyRankingWindow::LoadRecords() {
    WeeklyMusicRanking& ranking = network::GetEventReplies().weeklyMusic;
    // The reply is held by reference, so for a guest the shared one is reset, not just a copy.
    if (!gamedata::GetPlayerInfo().hasCard)
        ranking = {};
    // Clears what an earlier showing may have left. The entries are copied, so taking them off the
    // queue leaves the reply untouched.
    m_records.clear();
    if (ranking.state == WeeklyMusicRanking::State::Filled)
        m_records.assign(ranking.entries.begin(), ranking.entries.end());
    m_pictures.clear();
}

bool WeeklyRankingWindow::ShowNextRecord() {
    // A record that did not improve is passed over, so that those behind it still show.
    while (!m_records.empty()) {
        // A copy, because pop_front destroys the element that front refers to.
        const WeeklyMusicRanking::Entry record = m_records.front();
        m_records.pop_front();
        const std::optional<scene::WeeklyRankingLine> line = scene::BuildWeeklyRankingLine(record);
        if (!line)
            continue;
        const MusicInfoEntry* music = FindMusic(line->musicId);
        // The title lookup needs a valid chart, so it gets the clamped one. The label gets the raw
        // value and is empty when that is out of range.
        const int chart = std::clamp(line->chart, 0, gamedata::kChartCount - 1);
        const scene::WeeklyRankingTexts texts = scene::FormatWeeklyRankingTexts(
            *line, GetChartTitle(*music, chart, true), GetChartLabel(*music, line->chart));
        for (std::size_t key = 0; key < texts.size(); ++key)
            m_texts[key].SetText(texts[key]);
        zel_log_info("TotalResult", "better weekly score: music %d, rank %d", line->musicId, line->rank);
        return true;
    }
    return false;
}

void WeeklyRankingWindow::StateFuncShow() {
    switch (m_runner.GetStep<Step>()) {
        case Step::Load:
            LoadRecords();
            // Parsed anew for each showing, since LoadRecords and the End step empty the list.
            // Draw takes a filled list as the sign that the window is up.
            m_pictures = RichText::Parse(kPictures);
            m_runner.ChangeStep(Step::Next);
            break;
        case Step::Next:
            // Only the first frame of the step takes a record; the following frames wait for the
            // opening animation to end. Without the test every frame would use up another record.
            if (m_runner.IsFirstFrameOfStep()) {
                if (!ShowNextRecord()) {
                    // Leaves before the sound and the animation, so with nothing to show the
                    // window never opens.
                    m_runner.ChangeStep(Step::End);
                    break;
                }
                CtrlSound::Play(Sound::Bank::TransitionIn, kShowSound);
                // Back to the start, because the previous record left the layer stopped behind
                // "out_end".
                m_layer->SetFrame(0, true, true);
                m_layer->Play(true);
            } else if (m_layer->IsPastLabel("in_end")) {
                m_runner.ChangeStep(Step::Stay);
            }
            break;
        case Step::Stay:
            // START counts in this step alone: pressed after 500 ms it closes the window at once,
            // while a press during the opening animation is not looked at.
            if (m_runner.GetMsInStep() < kStayMs && !IOUtility::IsTriggered(IO::Switch::Start))
                break;
            CtrlSound::Play(Sound::Bank::TransitionOut, kLeaveSound);
            m_layer->SetFrameLabel("out", true, true);
            m_runner.ChangeStep(Step::Leave);
            break;
        case Step::Leave:
            if (m_layer->IsPastLabel("out_end")) {
                m_layer->Stop(false);
                // Draw keeps drawing the texts whatever the state, so they are emptied once the
                // window has closed.
                for (CULKazariFont& text : m_texts)
                    text.SetText({});
                m_runner.ChangeStep(Step::More);
            }
            break;
        // Records still queued may all turn out not to be improved; Next then goes on to End by
        // itself.
        case Step::More: m_runner.ChangeStep(m_records.empty() ? Step::End : Step::Next); break;
        case Step::End:
            m_pictures.clear();
            m_runner.ChangeState(&WeeklyRankingWindow::StateFuncIdle);
            break;
    }
}

void WeeklyRankingWindow::Update() {
    // The runner goes first, so that texts it sets are updated in the same frame.
    m_runner.Update();
    for (CULKazariFont& text : m_texts)
        text.Update();
}

void WeeklyRankingWindow::Draw() {
    for (CULKazariFont& text : m_texts)
        text.Draw();
    // Before Initialize there is no layer, and then no picture is drawn.
    const QZ2D::CMovieClip* clip = m_layer ? m_layer->GetMovieClip(kTextClip) : nullptr;
    if (!clip || m_pictures.empty())
        return;
    // Position minus pivot is the clip's top left corner: a position of 400,300 with a pivot of
    // 100,50 gives 300,250. The clip's alpha is passed along, so the pictures fade together with
    // it.
    const QZ2D::Point position = clip->GetScreenPosition();
    const QZ2D::Point pivot = clip->GetPivot();
    for (RichText::Element& picture : m_pictures)
        RichText::DrawElement(picture, position.x - pivot.x, position.y - pivot.y, 1, 1,
                              {1, 1, 1, clip->GetScreenAlpha()});
}
