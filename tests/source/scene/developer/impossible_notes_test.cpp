/*
 * Checks the search for note patterns that cannot be played, first on small charts made in memory
 * and then on the whole data set. FindImpossibleNotes yields problems with a time, measure, tempo
 * and reason, and the format functions turn them into CSV lines. The last test runs the complete
 * path: RunCheck reads the music list from a file, checks the charts and writes the report, which
 * is read back and counted against the returned summary.
 */
#include <gtest/gtest.h>

#include <string>

#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "host/zel/fs.h"
#include "platform/text/sjis.h"
#include "platform/text/strings.h"
#include "scene/developer/charts/impossible_notes.h"
#include "scene/developer/charts/impossible_notes_scene.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/made_chart.h"

namespace {

using namespace developer;
using Game::kLaneBtA;
using Game::kLaneBtB;
using Game::kLaneFxL;
using Game::kLaneFxR;

// In the report this slot prints as 3e, while slot 0 prints as 1n.
constexpr int kSlot2 = 2;  // a window of 0.2 s

TEST(ImpossibleNotes, AKnobWithButtonsFarApartIsReportedWithItsInterval) {
    test::MadeChart chart;
    // The knob is held at 0 until 1.1 s and then turns until 1.3 s. Both chips at 1.05 s fall
    // inside the laser, and BT-A with FX-R gives the reason for buttons far apart.
    chart.AddLaser({{1.0f, 0.0f}, {1.1f, 0.0f}, {1.3f, 1.0f}});
    chart.AddChip(1.05f, kLaneBtA);
    chart.AddChip(1.05f, kLaneFxR);
    chart.measures = {{0.0f, 0}, {2.0f, 1}};
    const auto problems = FindImpossibleNotes(chart, kSlot2, NotesCheckMode::Normal);
    ASSERT_FALSE(problems.empty());
    const NotesProblem& first = problems.front();
    EXPECT_FLOAT_EQ(first.time, 1.0f);
    EXPECT_EQ(first.reason, "片手つまみ+離れたボタン同士:左つまみ BT-A FX-R "_sjis);
    const std::string line = FormatProblemLine(7, kSlot2, "Title", first);
    // The fields after the title are time, measure, interval in milliseconds, tempo and note
    // value. At 120 BPM a whole note lasts 2000 ms, so an interval of 100 ms gives 2000 / 100 =
    // 20.0. The measure prints counted from one: 1.0 s lies in the measure with index 0, hence
    // 001. The tempo comes from the made chart's default, as the test sets none.
    EXPECT_EQ(line, "007,3e,Title, 1.000,001小節,100.0,120,20.0,"_sjis + first.reason + "\r\n");
}

TEST(ImpossibleNotes, ModesAndSoundChipsDecideWhatIsAProblem) {
    // A single knob with BT-A alone: no problem in the normal mode, a problem in the hard one.
    test::MadeChart knob;
    knob.AddLaser({{1.0f, 0.0f}, {1.1f, 0.0f}, {1.3f, 1.0f}});
    knob.AddChip(1.05f, kLaneBtA);
    EXPECT_TRUE(FindImpossibleNotes(knob, kSlot2, NotesCheckMode::Normal).empty());
    const auto hard = FindImpossibleNotes(knob, kSlot2, NotesCheckMode::Hard);
    ASSERT_FALSE(hard.empty());
    // Only the start of the reason is compared, since the names of the lanes follow it.
    EXPECT_TRUE(hard.front().reason.starts_with("片手つまみ+ボタンorFX(非無理押し): "_sjis));

    // A sound chip with a button of its side: interval 0 and an endless note value.
    test::MadeChart sound;
    sound.AddChip(1.0f, kLaneBtA);
    // The third argument is the effect number that makes this a sound chip; the BT-A chip above
    // has none.
    sound.AddChip(1.0f, kLaneFxL, 3);
    const auto same = FindImpossibleNotes(sound, kSlot2, NotesCheckMode::Normal);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same.front().reason, "サウンドチップ+同サイドのボタン"_sjis);
    EXPECT_NE(FormatProblemLine(1, kSlot2, "T", same.front()).find(",0.0,120,inf,"), std::string::npos);

    test::MadeChart effects;
    effects.AddChip(1.0f, kLaneFxL, 3);
    effects.AddChip(1.0f, kLaneFxR, 4);
    const auto different = FindImpossibleNotes(effects, kSlot2, NotesCheckMode::Normal);
    ASSERT_EQ(different.size(), 1u);
    EXPECT_EQ(different.front().reason, "異なるサウンドチップ同士"_sjis);
    // With the last chip changed from effect 4 to 3, both sides play the same sound, and the same
    // two lanes at the same time are no longer a problem.
    effects.chips.back().effect = 3;
    EXPECT_TRUE(FindImpossibleNotes(effects, kSlot2, NotesCheckMode::Normal).empty());

    // Both knobs moving while a lane has a note.
    test::MadeChart both;
    // The knobs turn in opposite directions over the same 0.2 s, and the chip at 1.1 s sits in the
    // middle of both.
    both.AddLaser({{1.0f, 0.0f}, {1.2f, 1.0f}}, Game::kSideLeft);
    both.AddLaser({{1.0f, 1.0f}, {1.2f, 0.0f}}, Game::kSideRight);
    both.AddChip(1.1f, kLaneBtB);
    const auto twoKnobs = FindImpossibleNotes(both, kSlot2, NotesCheckMode::Normal);
    ASSERT_FALSE(twoKnobs.empty());
    EXPECT_TRUE(twoKnobs.front().reason.starts_with("両手つまみ+ボタンorFX:"_sjis));
}

TEST(ImpossibleNotes, AProblemPastTheLastMeasureAndWithoutTempoStillReportsNumbers) {
    test::MadeChart chart;
    chart.AddChip(5.0f, kLaneFxL, 1);
    chart.AddChip(5.0f, kLaneFxR, 2);
    chart.measures = {{0.0f, 0}, {2.0f, 1}};
    // A made chart starts with a tempo, so it has to be removed to reach the case without one. The
    // tempo then reads 0.
    chart.tempos.clear();
    const auto problems = FindImpossibleNotes(chart, kSlot2, NotesCheckMode::Normal);
    ASSERT_EQ(problems.size(), 1u);
    // The last measure starts at 2.0 s with index 1 and has no end, so a note at 5.0 s still
    // belongs to it and is reported as 2, counted from one.
    EXPECT_EQ(problems.front().measure, 2);
    EXPECT_EQ(problems.front().bpm, 0.0f);
}

TEST(ImpossibleNotes, TheListTakesEitherLineEndAndTheReportQuotesOnlyWhatNeedsIt) {
    // A line gives the number it begins with: leading spaces and trailing words are ignored, and a
    // negative number is kept. The line without a number is skipped, and so is 99999999999, which
    // does not fit an int.
    EXPECT_EQ(ParseTargetMusicList("87\r\n 90 first\r\nnone\r\n-3\r\n99999999999\r\n"), (std::vector<int>{87, 90, -3}));
    // The last number counts even without a line end after it.
    EXPECT_EQ(ParseTargetMusicList("87\n90\n118"), (std::vector<int>{87, 90, 118}));
    EXPECT_TRUE(ParseTargetMusicList("").empty());
    EXPECT_TRUE(ParseTargetMusicList("\r\n").empty());

    EXPECT_EQ(CsvField("Plain"), "Plain");
    // A comma or a quote makes a field quoted, and quotes inside it are doubled, so that a title
    // cannot shift the columns after it.
    EXPECT_EQ(CsvField("One, Two"), "\"One, Two\"");
    EXPECT_EQ(CsvField("Say \"hi\""), "\"Say \"\"hi\"\"\"");
    EXPECT_EQ(FormatNoProblemLine(87, 0, "A,B"), "087,1n,\"A,B\",問題無し\r\n"_sjis);
}

class ImpossibleNotesOnData : public test::GameDataTest {
protected:
    ImpossibleNotesOnData() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }
};

TEST_F(ImpossibleNotesOnData, ChecksEveryChartOfTheDataSet) {
    // Without a list only the header is written, and the screen says that nothing was checked.
    const auto none = CCheckImpossibleNotes::RunCheck(NotesCheckMode::Normal);
    // This run must come before the list is written below, as it covers the case without a list.
    EXPECT_FALSE(none.nothingChecked.empty());
    EXPECT_EQ(zel::ReadFile("ImpossibleNotes.csv"), std::string(kImpossibleNotesHeader) + "\r\n");

    std::string list;
    const auto& musics = gamedata::GameData<CMusicInfoGameData>();
    for (int i = 0; i < musics.GetMusicCount(); ++i)
        list += std::to_string(musics.GetMusicByIndex(i)->id) + "\r\n";
    // One more id, 987654, follows those taken from the data set; the run must still report no
    // failures.
    ASSERT_TRUE(zel::WriteFile("CheckTargetMusic.txt", list + "987654\r\n"));
    const auto summary = CCheckImpossibleNotes::RunCheck(NotesCheckMode::Normal);
    EXPECT_TRUE(summary.nothingChecked.empty());
    EXPECT_EQ(summary.failures, 0);
    // Charts are counted rather than musics, so the count exceeds the number of musics as soon as
    // one has several grades.
    EXPECT_GT(summary.charts, musics.GetMusicCount());

    const auto report = zel::ReadFile("ImpossibleNotes.csv");
    ASSERT_TRUE(report);
    const auto lines = SplitString(*report, "\r\n");
    int clean = 0;
    for (const std::string& line : lines)
        clean += line.ends_with("問題無し"_sjis) ? 1 : 0;
    // Every chart has either its problems or one clean line; the header comes first and an empty piece last.
    EXPECT_EQ(static_cast<int>(lines.size()), 2 + summary.problems + clean);
    std::printf("data set: %d musics, %d charts, %d problem lines, %d clean charts\n", musics.GetMusicCount(),
                summary.charts, summary.problems, clean);
}

}  // namespace
