#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chart/reader/chart_check.h"
#include "platform/text/format.h"
#include "tests/source/chart/chart_text.h"
#include "tests/support/sandbox.h"

namespace NYLTYPES {
namespace {

using namespace test;

const std::string kNote = Section("TRACK3", "002,01,00\t0\t0");

/// A chart with one note on line 14 whose time signature (line 5) or tempo (line 8) is another.
std::string Replaced(std::string_view usual, std::string_view row) {
    // `usual` must occur in the text: otherwise find gives npos and replace throws
    // std::out_of_range. Only the first match is replaced.
    std::string text = ChartText(kNote);
    return text.replace(text.find(usual), usual.size(), row);
}

std::string WithTempo(std::string_view row) {
    return Replaced("001,01,00\t120.0\t4", row);
}

std::string ManyTempos(std::size_t count) {
    std::string rows;
    for (std::size_t i = 0; i < count; ++i)
        rows += FormatString("%03zu,01,00\t120.0\t4\n", i + 2);
    return ChartText(Section("BPM INFO", rows) + kNote);
}

/// The chart with one note, without its last bytes.
std::string CutShort(std::size_t bytes) {
    const std::string text = ChartText(kNote);
    // Of the final row and its end mark, 5 bytes take the whole #END line, 2 leave #EN, and 8 also
    // take the row's line break, last 0 and tab.
    return text.substr(0, text.size() - bytes);
}

TEST(ChartCheck, NamesTheLineAndTheReasonOfEveryFault) {
    struct Case {
        const char* name;
        std::string text;
        // 0 where the fault belongs to no single line, such as an empty text or a chart without
        // notes.
        int line;
        const char* reason;
    };
    const std::string tooLong = ChartText(kNote + "//" + std::string(kMaxChartBytes, 'x') + "\n");
    const Case cases[] = {
        {"empty", "", 0, "is empty"},
        {"too long", tooLong, 0, "bytes long"},
        {"zero byte", ChartText(kNote) + std::string("\0x", 2), 16, "zero byte"},
        {"random bytes", "\x8f\x12\xff garbage\n\x01", 0, "format version 0"},
        {"newer version", ChartText(kNote, 13), 2, "format version 13"},
        {"no time signature", Section("FORMAT VERSION", "12") + Section("BPM INFO", "1,1,0 120 4"), 0,
         "no time signature"},
        {"NaN tempo", WithTempo("001,01,00\tnan\t4"), 8, "no tempo"},
        {"negative tempo", WithTempo("001,01,00\t-120.0\t4"), 8, "tempo -120"},
        {"tempo 0", WithTempo("001,01,00\t0\t4"), 8, "tempo 0"},
        {"tempo 1e30", WithTempo("001,01,00\t1e30\t4"), 8, "tempo 1e+30"},
        {"later tempo 0", ChartText(Section("BPM INFO", "005,01,00\t0\t4") + kNote), 14, "tempo 0 at 005,01,00"},
        {"too many tempos", ManyTempos(80000), 13 + kMaxTempoChanges, "more than 4096"},
        {"0/0 beat", Replaced("001,01,00\t4\t4", "001,01,00\t0\t0"), 5, "no time signature"},
        {"beat shorter than a tick", ChartText(Section("BEAT INFO", "003,01,00\t4\t256") + kNote), 14, "4/256"},
        {"resolution 10^9", ChartText(Section("BEAT RESOLUTION", "1000000000") + kNote), 14, "1000000000 ticks"},
        {"note at measure 10^9", ChartText(Section("TRACK3", "1000000000,01,00\t0\t0")), 14, "entry at"},
        {"hold of 10^9 ticks", ChartText(Section("TRACK4", "002,01,00\t1000000000\t0")), 14, "entry at 002,01,00"},
        {"negative position", ChartText(Section("TRACK3", "-2,01,00\t0\t0")), 14, "entry at"},
        {"end at 10^9", ChartText(Section("END POSITION", "1000000000,01,00") + kNote), 14, "entry at"},
        {"no notes", ChartText(), 0, "no notes"},
        // A file cut short in its last section, which otherwise reads as a chart without the rest.
        {"cut before an #END", CutShort(5), 13, "cut short"},
        {"cut within an #END", CutShort(2), 13, "cut short"},
        {"cut within a row", CutShort(8), 13, "cut short"},
        {"cut in an end's section", ChartText(kNote) + "#END POSITION\n003,01,00\n", 16, "cut short"},
    };
    for (const Case& c : cases) {
        const std::optional<ChartFault> fault = FindChartFault(c.text);
        // Has to be an ASSERT, as the checks below dereference the optional.
        ASSERT_TRUE(fault) << c.name;
        EXPECT_EQ(fault->line, c.line) << c.name << ": " << fault->reason;
        EXPECT_NE(fault->reason.find(c.reason), std::string::npos) << c.name << ": " << fault->reason;
    }
}

TEST(ChartCheck, PassesAPlayableChartAndRefusesAMissingOrOverlongFile) {
    EXPECT_FALSE(FindChartFault(ChartText(kNote)));
    // Zero bytes at the very end are accepted; the failing case above has an x after its zero.
    EXPECT_FALSE(FindChartFault(ChartText(kNote) + std::string(3, '\0')));
    EXPECT_FALSE(FindChartFault(WithTempo("001,01,00\t10000\t4-")));
    EXPECT_FALSE(FindChartFault(ChartText(kNote) + "#END\n")) << "an end without a section ends nothing";

    const Sandbox sandbox;
    sandbox.Put("/vudo/good.nyl", ChartText(kNote));
    sandbox.Put("/vudo/long.nyl", ChartText(kNote + "//" + std::string(kMaxChartBytes, 'x') + "\n"));
    EXPECT_FALSE(CNylFile::Check("/vudo/good.nyl"));
    EXPECT_EQ(CNylFile::Check("/vudo/missing.nyl").value_or(ChartFault{}).reason, "cannot be read");
    CNylFile file;
    EXPECT_FALSE(file.Load("/vudo/long.nyl"));

    // A file larger than memory is refused by its size, unread.
    sandbox.Put("/vudo/huge.nyl", ChartText(kNote));
    // Growing the file keeps the good chart at its start and fills the rest with zeros, which are
    // accepted at the end of a text, so the size is what gets it refused: 64 GiB against a limit
    // of 2 MiB.
    std::filesystem::resize_file(sandbox.HostPath("/vudo/huge.nyl"), kLargerThanMemory);
    EXPECT_EQ(CNylFile::Check("/vudo/huge.nyl").value_or(ChartFault{}).reason,
              "is 68719476736 bytes long, more than the 2097152 a chart may have");
    EXPECT_FALSE(file.Load("/vudo/huge.nyl"));
}

}  // namespace
}  // namespace NYLTYPES
