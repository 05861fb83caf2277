/*
 * Composes three printed pages: one track's memorial, the total of several tracks, and a course
 * certificate. Each Compose function first checks the chart slots and then calls OpenMemorial,
 * which opens the layout, loads the heading's picture and fills in the name, date, logos and
 * number plate. The tracks, comments and pictures follow only when that succeeded, since their
 * clips belong to the opened layout. A false result can come after the page was opened, so the
 * caller must not take a refused page as untouched.
 */
#include <algorithm>

#include "gamedata/catalog/zedizoz_card_entry.h"
#include "gamedata/course/skill_courses.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "host/zel/time.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "print/card_data.h"
#include "print/navigator_comments.h"
#include "print/pages/card_page.h"
#include "print/pages/memorial_parts.h"
#include "print/pages/pages.h"

namespace {

constexpr int kMemorialPackage = 174;
// The channels run from 0 to 1, so a shade of 37 out of 255 becomes about 0.145.
constexpr QZ2D::ColorF kCertificateInk{1.0f / 255, 37.0f / 255, 1, 1};

// A track without music passes whatever its chart holds, because its row is merely left blank. A
// track with music needs a chart that is a real slot before it is looked up by it.
bool IsInRange(const print::MemorialTrack& track) {
    return track.musicId == print::MemorialTrack::kNone || gamedata::IsChartSlot(track.chart);
}

// One bad track refuses the whole card; no row is skipped on its own.
bool IsInRange(const print::MemorialCardData& data) {
    return std::ranges::all_of(data.tracks, [](const print::MemorialTrack& track) { return IsInRange(track); });
}

/// Whether the page lays the picture of the heading's card beneath its layout; the certificate only needs it loaded.
enum class CardImage { Shown, LoadedOnly };

/// Opens the page with what all three have alike.
bool OpenMemorial(print::CardPage& page, const char* rootSymbol, const ZedizozCardEntry& card,
                  const print::MemorialHeading& heading, const QZ2D::ColorF& nameColor, CardImage image) {
    constexpr int kFirstYear = 1900;
    // The picture belongs to the card named in the heading, while the logos further down come from
    // `card`; the two may differ.
    const ZedizozCardEntry* imageCard = print::FindPrintableCard(heading.imageCardId);
    // The tests run from left to right and stop at the first failure: an unprintable card never
    // opens the page, and no picture is asked for on a page that did not open.
    if (!imageCard || !page.Open(kMemorialPackage, rootSymbol) ||
        !(image == CardImage::Shown ? page.ShowCardImage(*imageCard) : page.LoadCardImage(*imageCard)))
        return false;
    DrawTitleName(page, heading.titleNameId);
    DrawPlayerNameGlyphs(page, heading.playerName, nameColor);
    DrawDateText(page, heading.date);
    print::SetOwnerLogos(page, card);
    // The plate carries the cabinet's present year, not the year of the heading's date. The
    // clock's year counts from 1900, so 125 gives 2025.
    SetNumberPlate(page, kFirstYear + zel_time_to_date(gamedata::GetCabinetTime()).year);
    return true;
}

// `prefix` is empty where the clips lie at the root of the layout, and a row's path such as
// "skill_base_1_usr/" where they lie inside a row.
void DrawTrack(print::CardPage& page, const print::MemorialTrack& track, int previousGrade, const std::string& prefix) {
    SetGradeClips(page, track.grade, previousGrade, prefix);
    SetClearMarkClip(page, track, prefix);
    SetDifficultyClip(page, track, prefix + "level_usr");
    SetLevelDigits(page, track, prefix + "diff_1_usr", prefix + "diff_2_usr");
    SetJacketClip(page, track, prefix);
    DrawSongTitle(page, track, prefix + "title_usr");
}

void DrawTotalRow(print::CardPage& page, const print::MemorialTrack& track, int row) {
    // Rows are 133 apart along x. Row 0 has its graph origin at 368 and a full gauge at 368 - 105
    // = 263; row 1 starts from 501 and reaches 396, so neighbouring graphs do not overlap.
    constexpr int kRowPitch = 133;
    const std::string prefix = FormatString("skill_base_%d_usr/", row + 1);
    // The row keeps its place but shows nothing: these are the clips that DrawTrack and the graph
    // would have filled. A clip added to either must be added here too.
    if (track.musicId == print::MemorialTrack::kNone) {
        for (const char* clip : {"jacket_usr", "title_usr", "level_usr", "hantei_usr", "grade_usr", "graph_total_usr",
                                 "diff_1_usr", "diff_2_usr"})
            page.Hide(prefix + clip);
        return;
    }
    // A previous grade of 0 means there is none to compare with, so the total page shows single
    // grades only.
    DrawTrack(page, track, 0, prefix);
    print::DrawGaugeGraph(page, track,
                          {.origin = {368 + kRowPitch * row, 243}, .length = 160, .height = 105, .priority = 91},
                          prefix + "graph_total_usr");
}

void DrawCourseRow(print::CardPage& page, const print::MemorialTrack& track, int row) {
    // The course layout numbers its clips from 1 with two digits inside one parent, so row 0 uses
    // "level_bg_01_usr" and "level_01_0_usr".
    const std::string plate = FormatString("res_total2_usr/level_bg_%02d_usr", row + 1);
    const std::string tens = FormatString("res_total2_usr/level_%02d_0_usr", row + 1);
    const std::string units = FormatString("res_total2_usr/level_%02d_1_usr", row + 1);
    const std::string title = FormatString("res_total2_usr/title_%02d_usr", row + 1);
    // A track that is none is not available either, so these hide its clips.
    SetDifficultyClip(page, track, plate);
    SetLevelDigits(page, track, tens, units);
    DrawSongTitle(page, track, title);
}

std::string GetCourseName(const print::MemorialCardData& data) {
    // The card stores a season and a course id but no skill type, so each type is tried in turn.
    // The lowest type with a match wins, and without a match the name is empty.
    for (int skillType = 0; skillType < gamedata::kSkillTypeCount; ++skillType) {
        if (const SkillCourse* course =
                gamedata::GameData<CSkillAnalyzerCourseData>().FindCourse(skillType, data.courseSeason, data.courseId))
            return course->courseName;
    }
    return {};
}

}  // namespace

bool ComposeTrackMemorial(print::CardPage& page, const ZedizozCardEntry& card, const print::TrackMemorialData& data) {
    // The chart is checked directly here, so a track without music is not excused as it is on the
    // other two pages.
    if (!gamedata::IsChartSlot(data.track.chart) ||
        !OpenMemorial(page, "collection_result", card, data.heading, vem::kWhite, CardImage::Shown))
        return false;
    // Only this page passes on an earlier grade, which lets SetGradeClips show old and new side by
    // side.
    DrawTrack(page, data.track, data.previousGrade, "");
    print::DrawSongArtist(page, data.track, "artist_usr");
    DrawAppealCard(page, data.heading.appealCardId);
    // The navigator is found through the card's character here; the other pages have it in their
    // data.
    page.DrawText("fukidashi_usr",
                  GetNavigatorComment(print::FindNavigatorSlot(card.character_id), data.heading.comment));
    print::DrawGaugeGraph(page, data.track, {.origin = {330, 664}, .length = 246, .height = 150, .priority = 90},
                          "graph_usr");
    return true;
}

bool ComposeTotalMemorial(print::CardPage& page, const ZedizozCardEntry& card, const print::MemorialCardData& data) {
    if (!IsInRange(data) ||
        !OpenMemorial(page, "collection_total_result", card, data.heading, vem::kWhite, CardImage::Shown))
        return false;
    DrawAppealCard(page, data.heading.appealCardId);
    // The row advances for blank tracks too, so every track stays at the place it has in the data.
    for (int row = 0; const print::MemorialTrack& track : data.tracks)
        DrawTotalRow(page, track, row++);
    DrawCommentText(page, data.navigator, data.heading.comment);
    return true;
}

bool ComposeCertification(print::CardPage& page, const ZedizozCardEntry& card, const print::MemorialCardData& data) {
    if (!IsInRange(data) ||
        !OpenMemorial(page, "collection_skill", card, data.heading, kCertificateInk, CardImage::LoadedOnly))
        return false;
    // Only the name is escaped: its characters must not be read as tags, while the size tag in
    // front has to stay live.
    page.DrawText("res_total2_usr/course_name_usr", "[sz:22]" + platform::EscapeMarkup(GetCourseName(data)));
    for (int row = 0; const print::MemorialTrack& track : data.tracks)
        DrawCourseRow(page, track, row++);
    page.SetTextureFrom("chara_clip_usr/chara_usr", print::GetNavigatorIllustrationPath(data.navigator),
                        "chara_illust");
    DrawCommentText(page, data.navigator, data.heading.comment);
    return true;
}
