/*
 * Checks how fonts measure and rasterize characters, and how the font file beneath them shares its
 * instances between threads. The tests on the fixture work over the built data, while the others
 * set up a sandbox of their own and damage or replace its files before they create a font. Since a
 * font finds its faces through the sandbox's files, the sandbox has to exist before the font is
 * created. Log lines are counted from the point where the capture is made, so each capture comes
 * before the step whose message it counts.
 */
#include "host/glyph/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <tuple>

#include "host/glyph/face_table.h"
#include "host/glyph/font_file.h"
#include "host/zel/fs.h"
#include "tests/support/sandbox.h"

namespace {

using glyph::Font;

class GlyphFont : public ::testing::Test {
    test::Sandbox m_sandbox{test::Sandbox::Data::Built};
};

// Sums the levels of row height / 2, the rows lying one after another: a coverage 5 wide and 9
// high gives row 4, levels 20 to 24. An empty coverage gives 0.
int InkInMiddleRow(const glyph::Coverage& coverage) {
    int sum = 0;
    for (int x = 0; x < coverage.width; ++x)
        sum += coverage.levels[coverage.height / 2 * coverage.width + x];
    return sum;
}

TEST_F(GlyphFont, StandsACapitalOnTheBaselineAndStrokesItByHalfThePen) {
    const auto font = Font::Create({.face = "no such face", .size = 40});
    const glyph::Metrics box = font->Measure('l').value();
    // The origin lies as far below the top of the box as the box is high, so the letter's foot is
    // on the baseline.
    EXPECT_EQ(font->Measure('H')->originY, font->Measure('H')->height);

    const glyph::Coverage plain = font->Rasterize('l');
    const glyph::Coverage stroked = font->Rasterize('l', 4);
    EXPECT_EQ(std::pair(plain.width, plain.height), std::pair(box.width, box.height));
    // The box grows by the whole pen on each side, 4 + 4, although the ink spreads by only half of
    // it.
    EXPECT_EQ(std::pair(stroked.width, stroked.height), std::pair(box.width + 8, box.height + 8));
    EXPECT_EQ(std::ranges::max(plain.levels), glyph::kFullCoverage);
    // The middle row crosses the single stem of the l, which a pen of 4 widens by 2 pixels on each
    // side: 4 more pixels of full coverage, give or take 4 levels for rounding.
    EXPECT_NEAR(InkInMiddleRow(stroked) - InkInMiddleRow(plain), 4 * glyph::kFullCoverage, 4);
}

TEST_F(GlyphFont, TakesWhatAFaceLacksFromTheFallback) {
    constexpr unsigned kHangulGa = 0xB0A1;
    const auto font = Font::Create({.face = "Digital", .size = 24, .codePage = zel::CodePage::Korean});
    EXPECT_GT(font->Measure(kHangulGa).value().height, 16);
    EXPECT_FALSE(font->Measure(0xFFFF));
    // A space has no ink to draw or stroke, but it still has to move the text on.
    EXPECT_GT(font->Measure(' ')->advance, 0);
    EXPECT_TRUE(font->Rasterize(' ', 3).levels.empty());
}

TEST_F(GlyphFont, FixedPitchAdvancesByHalfAndWholeCells) {
    const auto font = Font::Create({.face = "", .size = 22, .fixedPitch = true});
    // A narrow i and a wide W advance alike: codes of one byte take half of the 22 pixels, codes
    // of two bytes take all of them.
    for (const auto& [code, advance] : {std::pair{0x69u, 11}, {0x57u, 11}, {0xB1u, 11}, {0x817Eu, 22}, {0x889Fu, 22}})
        EXPECT_EQ(font->Measure(code).value().advance, advance) << code;
}

// A loading thread inside a glyph holds one of the file's instances: another thread measures with another, and the
// file's lock keeps every thread out until it is let go.
TEST_F(GlyphFont, IsMeasuredWhileAnotherThreadIsInsideAGlyphOfItsFileButNotWhileTheFileIsLocked) {
    const auto font = Font::Create({.face = "no such face", .size = 40});
    const glyph::Metrics alone = font->Measure('H').value();
    const glyph::FontFilePtr file = glyph::InstallFont(glyph::FaceTable::Get()->standard.path);
    ASSERT_TRUE(file);
    const auto measure = [&] { return font->Measure('H').value(); };
    constexpr auto kLongerThanAnyGlyph = std::chrono::seconds(10);
    {
        // Held until the end of the block, so the measuring thread has to finish while this
        // instance is in use.
        const glyph::FontFile::Held inside = file->Hold();
        auto measured = std::async(std::launch::async, measure);
        ASSERT_EQ(measured.wait_for(kLongerThanAnyGlyph), std::future_status::ready);
        const glyph::Metrics beside = measured.get();
        EXPECT_EQ(std::tie(beside.width, beside.height, beside.originY, beside.advance),
                  std::tie(alone.width, alone.height, alone.originY, alone.advance));
    }
    // Declared outside the block of the lock, because the future of std::async waits for its
    // thread when destroyed. Destroyed under the lock, it would wait for a thread that itself
    // waits for the lock.
    std::future<glyph::Metrics> measured;
    {
        const glyph::FontFileLock locked = glyph::LockFont(*file);
        measured = std::async(std::launch::async, measure);
        constexpr auto kLongerThanAGlyph = std::chrono::milliseconds(200);
        // The wait has to run out: a measurement ready by now would have passed through the lock.
        EXPECT_EQ(measured.wait_for(kLongerThanAGlyph), std::future_status::timeout);
    }
    EXPECT_EQ(measured.get().advance, alone.advance);
}

// An instance reads each face of the file once. A thread that finds as many instances in use as there are threads
// that lay texts out waits for the first one, whose faces it then takes.
TEST_F(GlyphFont, AFileReadsAFaceOnceAnInstanceAndMakesNoMoreInstancesThanThreadsThatLayTextsOut) {
    const glyph::FontFilePtr file = glyph::InstallFont(glyph::FaceTable::Get()->standard.path);
    ASSERT_TRUE(file);
    std::vector<glyph::FontFile::Held> held;
    for (int thread = 0; thread < 3; ++thread)
        held.push_back(file->Hold());
    const FT_Face face = held.front().Face(0);
    ASSERT_TRUE(face);
    EXPECT_EQ(held.front().Face(0), face);
    // Instances don't share a face, since FreeType doesn't allow one FT_Face to be used by several
    // threads at once.
    EXPECT_NE(held.back().Face(0), face);
    auto fourth = std::async(std::launch::async, [&] { return file->Hold().Face(0); });
    constexpr auto kLongerThanAnInstanceTakesToMake = std::chrono::milliseconds(200);
    EXPECT_EQ(fourth.wait_for(kLongerThanAnInstanceTakesToMake), std::future_status::timeout);
    // Gives up the first instance, which lets the fourth thread go on. It gets the very same face
    // pointer, so it took over that instance and the face already read.
    held.erase(held.begin());
    EXPECT_EQ(fourth.get(), face);
}

TEST(GlyphFiles, MissingOrBrokenFilesGiveNoFont) {
    const test::Sandbox sandbox;
    EXPECT_FALSE(Font::Create({.face = "", .size = 22}));
    sandbox.Put("/data/graphics/font/faces.xml", "<fonts><default file='0000'/></fonts>");
    sandbox.Put("/data/graphics/font/0000", "not a font");
    EXPECT_FALSE(Font::Create({.face = "", .size = 22}));

    // A table of faces larger than memory is not read, and the log gives its size.
    const test::LogCapture log;
    // Growing the file needs no data to be written. Its 64 GiB are far above the limit of 64 MiB,
    // so the size alone has to turn it down.
    std::filesystem::resize_file(sandbox.HostPath("/data/graphics/font/faces.xml"), test::kLargerThanMemory);
    EXPECT_FALSE(Font::Create({.face = "", .size = 22}));
    EXPECT_EQ(log.Count("/data/graphics/font/faces.xml is 68719476736 bytes, more than the 67108864 that a document "
                        "may have; the texts that the game sets are blank"),
              1);
}

TEST(GlyphFiles, AFaceWhoseFileIsCutShortIsDrawnWithTheDefaultFaceAndLoggedOnce) {
    const test::Sandbox sandbox{test::Sandbox::Data::Built};
    const test::LogCapture log;
    const std::string whole = zel::ReadFile("/data/graphics/font/0001").value();
    sandbox.Put("/data/graphics/font/0001", whole.substr(0, whole.size() / 2));
    // Four fonts ask for the damaged file, yet the count below stays at one.
    for (int size = 20; size < 24; ++size) {
        const auto font = Font::Create({.face = "DFPMaruGothic-Bd", .size = size});
        ASSERT_TRUE(font);
        EXPECT_GT(font->Measure('H').value().height, size / 2);
        EXPECT_FALSE(font->Rasterize('H').levels.empty());
    }
    EXPECT_EQ(log.Count("/data/graphics/font/0001"), 1) << (log.Lines().empty() ? "" : log.Lines().back());
}

/// The font file with its em set to so many units, which scales every glyph by the em that it had over that.
std::string WithUnitsPerEm(std::string file, std::uint16_t units) {
    // The layout of an sfnt file: a count of tables in two bytes at 4, then from 12 on a record of
    // 16 bytes for each table, with its tag first and its offset at 8.
    constexpr std::size_t kTableCountAt = 4, kFirstTable = 12, kTableRecord = 16, kOffsetInRecord = 8;
    constexpr std::size_t kUnitsPerEmInHead = 18;
    // Reads a big-endian number: the bytes 03 E8 give 3 * 256 + 232 = 1000. Without the cast to an
    // unsigned byte, E8 could be extended with its sign and spoil the higher bits.
    const auto number = [&](std::size_t at, int bytes) {
        std::size_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | static_cast<std::uint8_t>(file[at + i]);
        return value;
    };
    for (std::size_t table = 0; table < number(kTableCountAt, 2); ++table) {
        const std::size_t record = kFirstTable + table * kTableRecord;
        if (file.compare(record, 4, "head") == 0) {
            // For the third table the record is at 12 + 2 * 16 = 44, so the offset of its data is
            // read at 52.
            const std::size_t at = number(record + kOffsetInRecord, 4) + kUnitsPerEmInHead;
            file[at] = static_cast<char>(units >> 8);
            file[at + 1] = static_cast<char>(units & 0xFF);
        }
    }
    return file;
}

// Drawn at its size, such a glyph covers thousands of pixels across and takes seconds.
TEST(GlyphFiles, AGlyphManyTimesLargerThanItsSizeIsTakenFromTheFallbackAndItsFileLoggedOnce) {
    const test::Sandbox sandbox{test::Sandbox::Data::Built};
    const test::LogCapture log;
    constexpr int kSize = 24, kPen = 3, kLargest = 4 * kSize;
    const std::string whole = zel::ReadFile("/data/graphics/font/0000").value();
    // Its em is 1000 units: every glyph grows 62 times, or 25.
    for (const std::uint16_t units : {16, 40}) {
        // With an em of 40 units instead of 1000, a size of 24 pixels would draw as if it were
        // 600, well past the 96 allowed.
        sandbox.Put("/data/graphics/font/0000", WithUnitsPerEm(whole, units));
        const auto font = Font::Create({.face = "no such face", .size = kSize});
        ASSERT_TRUE(font);
        const glyph::Metrics box = font->Measure('H').value();
        // A height above 12 shows that the fallback did supply a letter, not an empty box.
        EXPECT_GT(box.height, kSize / 2) << units;
        EXPECT_LE(std::max(box.width, box.height), kLargest) << units;
        const glyph::Coverage stroked = font->Rasterize('H', kPen);
        // The pen widens the box on both sides, so the limit rises to 96 + 2 * 3 = 102.
        EXPECT_LE(std::max(stroked.width, stroked.height), kLargest + 2 * kPen) << units;
    }
    // One line for both passes, although the second puts other contents under the same path.
    EXPECT_EQ(log.Count("/data/graphics/font/0000 holds glyphs"), 1);
}

}  // namespace
