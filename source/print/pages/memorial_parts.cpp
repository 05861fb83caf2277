#include "print/pages/memorial_parts.h"

#include <algorithm>
#include <span>

#include "assets/pictures/appeal_card_textures.h"
#include "assets/pictures/jacket_loader.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/progress/print_restrictions.h"
#include "gamedata/rules/titles.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "print/card_data.h"
#include "print/navigator_comments.h"
#include "print/pages/card_page.h"
#include "qz2d/layers/name_characters.h"

namespace {

constexpr char kSongTags[] = "[ds:1][dsc:33333333:CC333333][sz:22][c:2748a6]";
constexpr int kDummyJacketMusic = 0;
constexpr int kNormalGauge = 0;
constexpr int kLastGaugeType = 2;
constexpr int kFullGauge = 100;

// The order is tied to the enum, so a new kind needs its entry at the matching place. Index 8
// shares its texture with index 3.
constexpr const char* kDifficultyTextures[] = {
    "moni_01_nov_cd", "moni_02_adv_cd", "moni_03_exh_cd", "moni_04_orv_cd", "moni_04_brd_cd",
    "moni_04_sln_cd", "moni_04_max_cd", "moni_04_trm_cd", "moni_04_orv_cd",
};  ///< By DifficultyKind.
// By clear mark. Index 0 also serves saved tracks, and marks 2 and 3 look alike.
constexpr const char* kClearMarkSymbols[] = {"hantei_save", "hantei_crash", "hantei_comp",
                                             "hantei_comp", "hantei_ult",   "hantei_per"};
// By grade, where 0 is no grade and has no texture, and 10 is the highest.
constexpr const char* kGradeTextures[] = {"",          "grade_d",        "grade_c",  "grade_b",
                                          "grade_a",   "grade_a_puls",   "grade_aa", "grade_aa_puls",
                                          "grade_aaa", "grade_aaa_puls", "grade_s"};

/// Empty outside the table.
const char* NameAt(std::span<const char* const> names, int index) {
    // The signed size lets a negative index be compared correctly and refused before the table is
    // read.
    return index >= 0 && index < std::ssize(names) ? names[index] : "";
}

/// Null when the chart is not available.
const MusicInfoEntry* FindMusicOf(const print::MemorialTrack& track) {
    // Callers must test the result for null before they ask for a level, title or artist.
    return IsChartUnavailableForPrint(track.musicId, track.chart) ? nullptr : FindMusic(track.musicId);
}

}  // namespace

void SetDifficultyClip(print::CardPage& page, const print::MemorialTrack& track, const std::string& clip) {
    const MusicInfoEntry* music = FindMusicOf(track);
    // An empty texture name hides the clip, which is how an unavailable chart loses its plate.
    page.SetTexture(clip,
                    music ? NameAt(kDifficultyTextures, static_cast<int>(GetDifficultyType(*music, track.chart))) : "");
}

void SetLevelDigits(print::CardPage& page, const print::MemorialTrack& track, const std::string& tens,
                    const std::string& units) {
    constexpr int kHighestStoredLevel = 20;
    const MusicInfoEntry* music = FindMusicOf(track);
    // Stored levels count from 0 and printed ones from 1, so a stored 19 prints as 20. The clamp
    // keeps the result within 1 to 21: a stored 25 prints as 21, and a negative one as 1.
    const int level = music ? std::clamp(gamedata::GetChartLevel(*music, track.chart), 0, kHighestStoredLevel) + 1 : 0;
    // Without music both names are empty, so the digits vanish rather than show "00". A level of 5
    // does keep its leading zero.
    const auto texture = [music](int digit) { return music ? FormatString("ms_diff_num_s%d", digit) : std::string(); };
    page.SetTexture(tens, texture(level / 10));
    page.SetTexture(units, texture(level % 10));
}

void SetClearMarkClip(print::CardPage& page, const print::MemorialTrack& track, const std::string& prefix) {
    // A saved track shows the first symbol whatever its clear mark says.
    page.SetSymbol(prefix + "hantei_usr", NameAt(kClearMarkSymbols, track.saved != 0 ? 0 : track.clearMark));
}

void SetGradeClips(print::CardPage& page, int grade, int previousGrade, const std::string& prefix) {
    const std::string clip = prefix + "grade_usr";
    // An earlier grade counts only when it exists and was lower: 5 then 7 is an improvement, while
    // 7 then 7 and 0 then 7 are not.
    const bool improved = previousGrade > 0 && previousGrade < grade;
    // The symbol is set first because the icon clips lie beneath it, and the icon for the earlier
    // grade is used only with the double one.
    page.SetSymbol(clip, improved ? "grade_double" : "grade_single");
    if (improved)
        page.SetTexture(clip + "/grade_icon_befor_usr", NameAt(kGradeTextures, previousGrade));
    page.SetTexture(clip + "/grade_icon_usr", NameAt(kGradeTextures, grade));
}

void SetJacketClip(print::CardPage& page, const print::MemorialTrack& track, const std::string& prefix) {
    // The restriction is asked for this chart, not for the song as a whole.
    const int musicId = IsJacketPrintRestricted(track.musicId, track.chart) ? kDummyJacketMusic : track.musicId;
    CIndividualJacketLoader loader;
    page.SetPicture(prefix + "jacket_usr", loader.GetJacket(musicId, track.chart, assets::JacketSize::Normal));
}

void DrawSongTitle(print::CardPage& page, const print::MemorialTrack& track, const std::string& clip) {
    const MusicInfoEntry* music = FindMusicOf(track);
    // An unavailable chart still draws, but only the tags, so the text comes out blank.
    page.DrawText(clip, kSongTags + (music ? GetChartTitle(*music, track.chart, /*display=*/true) : ""));
}

namespace print {

void DrawSongArtist(CardPage& page, const MemorialTrack& track, const std::string& clip) {
    const MusicInfoEntry* music = FindMusicOf(track);
    // The tags stay outside the escaping; otherwise they would be printed as text.
    page.DrawText(clip, kSongTags + (music ? platform::EscapeMarkup(GetChartArtist(*music, track.chart)) : ""));
}

}  // namespace print

void DrawCommentText(print::CardPage& page, int navigator, int comment) {
    constexpr int kFirstTalkativeNavigator = 40;
    constexpr char kClip[] = "serifu_s_usr";
    // Navigator 39 still gets plain text, and 40 is the first whose comment is shrunk.
    if (navigator >= kFirstTalkativeNavigator)
        page.DrawShrunkText(kClip, GetNavigatorComment(navigator, comment));
    else
        page.DrawText(kClip, GetNavigatorComment(navigator, comment));
}

void DrawTitleName(print::CardPage& page, int titleNameId) {
    if (BuildTitle(GetPlayerTitleParts()).empty()) {
        page.Hide("fuki_huta_mat_usr");
        page.Hide("sub_name_usr");
    } else {
        page.DrawText("sub_name_usr", BuildTitle({titleNameId, 0, 0}));
    }
}

void DrawPlayerNameGlyphs(print::CardPage& page, const std::string& name, const QZ2D::ColorF& color) {
    // One clip for each character place, in reading order; there are eight places.
    constexpr const char* kClips[] = {"name01_usr", "name02_usr", "name03_usr", "name04_usr",
                                      "name05_usr", "name06_usr", "name07_usr", "name08_usr"};
    SetNameCharacters(page.GetLayer(), kClips, name, color);
}

void DrawAppealCard(print::CardPage& page, int appealCardId) {
    const int shown = IsAppealCardPrintRestricted(appealCardId) ? gamedata::kDefaultAppealCardId : appealCardId;
    page.ShowPictureAt("card_usr", GetAppealCardTexture(shown));
}

void DrawDateText(print::CardPage& page, int date) {
    // The date is one decimal number, year first: 20240305 splits into 2024, 3 and 5 and prints as
    // 2024.03.05.
    page.DrawText("time_usr", FormatString("[sz:16]%4d.%02d.%02d", date / 10000, date / 100 % 100, date % 100));
}

QZ2D::ColorF GaugeDotColour(int gaugeType, int percent) {
    constexpr int kClearPercent = 70;
    constexpr QZ2D::ColorF kShort{0, 1, 1, 1};
    constexpr QZ2D::ColorF kClearing{1, 0.5f, 0.5f, 1};
    // A gauge type outside 0 to 2 is not judged by its percentage and gets white dots.
    if (gaugeType < kNormalGauge || gaugeType > kLastGaugeType)
        return vem::kWhite;
    // Only the normal gauge changes colour on the way: 69 is still short and 70 is clearing. The
    // other known types have the clearing colour throughout.
    return gaugeType == kNormalGauge && percent < kClearPercent ? kShort : kClearing;
}

namespace print {

void DrawGaugeGraph(CardPage& page, const MemorialTrack& track, const GraphArea& area,
                    const std::string& clearZoneClip) {
    if (track.gaugeType != kNormalGauge)
        page.Hide(clearZoneClip);
    // Kept as a signed int so that the coordinate arithmetic below does not turn unsigned. With no
    // samples the loop does not run, so nothing is divided by zero.
    const int samples = static_cast<int>(track.graph.size());
    for (int sample = 0; sample < samples; ++sample) {
        const int percent = track.graph[sample];
        // A negative sample draws no dot but still takes up its share of time, which leaves a gap.
        // For origin 330, 664, length 246 and height 150, sample 50 of 100 at 70 percent lands at
        // x 330 - 105 = 225 and y 664 - 123 = 541. Multiplying before dividing matters: 70 / 100
        // alone would be 0 in integers.
        if (percent >= 0)
            page.AddDot(
                {area.origin.x - area.height * percent / kFullGauge, area.origin.y - area.length * sample / samples},
                GaugeDotColour(track.gaugeType, percent), area.priority);
    }
}

}  // namespace print
