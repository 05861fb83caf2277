/*
 * Checks the notes that tell which parts of a card in the print history are not reproduced. A card
 * is encoded into a print option block, and the notes are read back from it by card kind and
 * language. Charts are looked up in the music database, so the fixture has to boot before any
 * notes are made.
 */
#include <gtest/gtest.h>

#include "platform/text/sjis.h"
#include "print/card_data.h"
#include "scene/test_menu/printer_history_notes.h"
#include "tests/support/game_data_fixture.h"

namespace {

using namespace test_menu;

/// A cabinet without catalogues or musics, so that every card and chart is unknown.
class PrinterHistoryNotes : public test::GameDataTest {
protected:
    PrinterHistoryNotes() { Boot(); }
};

TEST_F(PrinterHistoryNotes, AMemorialWithoutTracksLeavesOutItsChartsAndOtherCardsHaveNoNotes) {
    const PrintOptionBlock empty = print::EncodeCardData(print::MemorialCardData{});
    // Both memorial kinds read the same encoded block.
    for (const int kind : {kTotalMemorialKind, kCertificationKind}) {
        const std::string notes = PrintHistoryNotes(kind, empty, false);
        EXPECT_NE(notes.find("※Jackets, song name, artist name and level are not printed\n"_sjis), std::string::npos)
            << kind;
        EXPECT_EQ(notes.find("Some"), std::string::npos) << kind;
    }
    // The last argument selects the Japanese notes.
    EXPECT_NE(PrintHistoryNotes(kTotalMemorialKind, empty, true).find("レベルはプリントされません"_sjis),
              std::string::npos);
    EXPECT_EQ(PrintHistoryNotes(1, empty, false), "");
    EXPECT_EQ(PrintHistoryNotes(kCertificationKind + 1, empty, false), "");
}

TEST_F(PrinterHistoryNotes, AChartThatTheDatabaseLacksIsLeftOutWhole) {
    print::TrackMemorialData data;
    data.track.musicId = 999999;
    const std::string notes = PrintHistoryNotes(kTrackMemorialKind, print::EncodeCardData(data), false);
    EXPECT_NE(notes.find("※Jackets, song name, artist name and level are not printed\n"_sjis), std::string::npos);
    // The combined note already covers jackets, so the shorter one must not appear as well.
    EXPECT_EQ(notes.find("※Jackets are not printed"_sjis), std::string::npos);
    EXPECT_LE(notes.size(), 255u);
}

TEST_F(PrinterHistoryNotes, ATrackOfMusicZeroIsAbsentAsAnEmptySlotIs) {
    // Music 87 has to be known here, otherwise its own missing chart would bring up the combined
    // note.
    BootWithMusics(test::MusicXml(87, ""));
    print::MemorialCardData data;
    data.tracks[0].musicId = 87;
    data.tracks[1].musicId = 0;
    const std::string notes = PrintHistoryNotes(kCertificationKind, print::EncodeCardData(data), false);
    // The zero in the second track must not count as a chart the database lacks.
    EXPECT_EQ(notes.find("song name"), std::string::npos) << notes;
    data.tracks[0].musicId = 0;
    // With the known track gone too, no track is left and the combined note returns.
    EXPECT_NE(PrintHistoryNotes(kCertificationKind, print::EncodeCardData(data), false)
                  .find("※Jackets, song name, artist name and level are not printed\n"_sjis),
              std::string::npos);
}

}  // namespace
