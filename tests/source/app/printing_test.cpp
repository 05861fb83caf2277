/*
 * Boots the game to its title demo for each test and checks card printing from there: from a
 * card's data, through the composer and its pages, to finished pictures and the print queue. The
 * Make helpers build valid memorial data that tests encode or spoil one field at a time. Composed
 * pictures are compared with each other, exactly where the same drawing is repeated and within a
 * tolerance where what is drawn around them differs. Other tests watch what composing leaves
 * behind: loaded packages, reused image storage and the font set made ahead for the card
 * generator.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "assets/pictures/printed_card_packages.h"
#include "gamedata/catalog/zedizoz_card_table.h"
#include "gamedata/course/skill_courses.h"
#include "gamedata/registry.h"
#include "host/gfx/image.h"
#include "host/zel/fs.h"
#include "host/zel/missing.h"
#include "print/card_data.h"
#include "print/pages/card_page.h"
#include "print/pages/pages.h"
#include "print/real_generator_game_data.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_set.h"
#include "scene/card_entry/my_room/my_room_functions.h"
#include "scene/station/card_generator/generator_select_component.h"
#include "tests/support/drawing.h"
#include "tests/support/game_run.h"
#include "ui/pay/coin_consume.h"

namespace {

// The id decides which data goes with a card: 21 is given the data of one track, while 23 and 24
// are given a course's data with three tracks.
constexpr int kTrackCard = 21, kTotalCard = 23, kCertificate = 24;
/// A software rasteriser's fast path rounds a smooth translucent picture by a few levels, depending on what else is
/// drawn near it, so two cards that show the same things may differ by that much.
constexpr int kRoundingLevels = 6;

// Fills the whole graph with a shape that depends on the gauge type, so that a drawn graph has
// slopes and jumps instead of a flat line.
print::MemorialTrack MakeTrack(int musicId, int chart, int clearMark, int grade, int gaugeType) {
    print::MemorialTrack track{musicId, chart, clearMark, grade, gaugeType};
    for (int i = 0; std::int8_t & sample : track.graph) {
        // Type 0 climbs and drops back by 14 at each multiple of 60: sample 59 is 59, sample 60 is
        // 46, and sample 119 would be 105 but is capped at 100. Other types fall from 100 to 51
        // and start again at 100 each 50 samples. The cap also keeps the value within a signed
        // byte.
        sample = static_cast<std::int8_t>(std::min(gaugeType == 0 ? i - i / 60 * 14 : 100 - i % 50, 100));
        ++i;
    }
    return track;
}

print::MemorialHeading MakeHeading(int card, int comment) {
    return {card, comment, "QUILL-07", 5001, 10001, 20260115};
}

print::TrackMemorialData MakeTrackData() {
    return {MakeHeading(kTrackCard, 4), MakeTrack(87, 2, 2, 8, 0), 6};
}

// Looks up the season of course 1 in the registered course database, so it can be called only once
// the game has booted. The three tracks differ in chart, clear mark, grade and gauge type, which
// gives one card both graph shapes.
print::MemorialCardData MakeMemorialData(int card, int navigator, int comment) {
    return {MakeHeading(card, comment),
            navigator,
            gamedata::GameData<CSkillAnalyzerCourseData>().GetCourseDatabase(0)->FindSeasonOfCourse(1),
            1,
            {MakeTrack(272, 1, 5, 10, 0), MakeTrack(1025, 4, 3, 7, 2), MakeTrack(1099, 2, 1, 3, 0)}};
}

// Runs the check inside the game's own run. If the title demo is not reached, the assertion leaves
// the lambda before the check is called.
void RunBooted(const std::function<void(CApp&)>& check) {
    test::GameRun run;
    run.Run([&](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::TitleDemoFlow));
        // Drops what booting reported as missing, so that a test which expects an empty list sees
        // only its own reports.
        zel::ClearMissingReports();
        check(app);
    });
}

/// Set KEEP_CARDS to a folder to look at them.
TEST(Printing, PrintsACardOfEveryLayout) {
    RunBooted([](CApp& app) {
        ASSERT_TRUE(IO::GetCardPrinter().Initialize());
        auto& queue = gamedata::GameData<CRealGeneratorGameData>();
        // The list has to be built inside the booted run because the memorial data reads the
        // course database. Cards 23 and 24 come twice, with different navigators and comments.
        const print::PrintOrder orders[] = {{.cardId = 0},
                                            {.cardId = 1},
                                            {.cardId = 10, .mode = 9},
                                            {.cardId = 12},
                                            {.cardId = kTrackCard, .data = MakeTrackData()},
                                            {.cardId = kTotalCard, .data = MakeMemorialData(kTotalCard, 40, 1)},
                                            {.cardId = kCertificate, .data = MakeMemorialData(kCertificate, 6, 11)},
                                            {.cardId = kTotalCard, .data = MakeMemorialData(kTotalCard, 42, 9)},
                                            {.cardId = kCertificate, .data = MakeMemorialData(kCertificate, 30, 10)}};
        for (const print::PrintOrder& order : orders)
            ASSERT_TRUE(queue.AddPrintJob(order));
        queue.ProcessPrintJobs(print::PrintKind::Test);
        EXPECT_EQ(zel::MissingReports(), std::vector<std::string>());
        // 174 is the package that the page test further down opens; processing the jobs must not
        // leave it loaded.
        EXPECT_FALSE(GraphicUtility::IsIfsLoaded(174));

        queue.AllowPrinting(print::PrintKind::Test);
        // Printing advances with the game's frames, so frames are run until the queue reports no
        // job; the assertion ends the test if the game stops first.
        while (queue.HasJobInProgress(print::PrintKind::Test))
            ASSERT_TRUE(app.RunFrame());
        ASSERT_EQ(cabinet::printer::GetMedia()->printed, std::ssize(orders));
        // Without KEEP_CARDS the condition fails at once and nothing is written. Cards are
        // numbered from 1, and the folder must already exist, since opening a file stream does not
        // create it.
        for (int card = 1; std::getenv("KEEP_CARDS") && card <= std::ssize(orders); ++card)
            std::ofstream(std::filesystem::path(std::getenv("KEEP_CARDS")) / (std::to_string(card) + ".png"))
                << zel::ReadFile(cabinet::printer::GetPrintedCardPath(card)).value();
    });
}

TEST(Printing, ComposesTheWholeCatalogueAndNoCardFromBadData) {
    RunBooted([](CApp&) {
        const std::unique_ptr<print::ICardComposer> composer = print::MakeCardComposer();
        for (const ZedizozCardEntry& card : ZedizozCardTable()) {
            // Empty options are enough for a picture of each card in the table, the memorial ones
            // included.
            EXPECT_FALSE(composer->Compose(card, {}).IsEmpty()) << card.id;
            const QZ2D::CFileData* thumbnail = GraphicUtility::LoadZedizozCardThumbnail(&card);
            EXPECT_TRUE(thumbnail && thumbnail->HasTexture(GetZedizozCardSmallTexture(card))) << card.id;
        }
        EXPECT_EQ(zel::MissingReports(), std::vector<std::string>());

        // A copy, so that changing the character further down leaves the catalogue as it is.
        ZedizozCardEntry card = *gamedata::FindZedizozCard(kTrackCard);
        // Captures the card by reference: a change made to it between two calls shows in the later
        // picture. The memorial data is built afresh for each call, so one spoiled field does not
        // carry over to the next.
        const auto compose = [&](auto change) {
            print::TrackMemorialData data = MakeTrackData();
            change(data);
            return composer->Compose(card, print::EncodeCardData(data));
        };
        // An unknown picture card or a chart of 5 refuses the whole card. An unknown track, clear
        // mark, grade or gauge type does not: with chart 0 the card is still drawn.
        EXPECT_TRUE(compose([](auto& data) { data.heading.imageCardId = 9999; }).IsEmpty());
        EXPECT_TRUE(compose([](auto& data) { data.track.chart = 5; }).IsEmpty());
        EXPECT_FALSE(compose([](auto& data) { data.track = {-7, 0, 99, -99, 99}; }).IsEmpty());

        // Composed while the card still has its own character. Comment 17 must differ visibly from
        // the usual comment 4; without that check, the match below would prove nothing. With
        // character 999, comment 4 gives the same picture as comment 17 did.
        const gfx::Image silent = compose([](auto& data) { data.heading.comment = 17; });
        EXPECT_FALSE(test::IsNearImage(compose([](auto&) {}), silent, kRoundingLevels));
        card.character_id = 999;
        EXPECT_TRUE(test::IsNearImage(compose([](auto&) {}), silent, kRoundingLevels));
    });
}

// The maker's logo of a collection card takes the second slot, and only when it is alone; a slot left empty hides.
TEST(Printing, ACollectionCardHidesTheLogoSlotThatItLeavesEmpty) {
    constexpr int kGlyphs = 256, kGlyphTexture = 512;
    constexpr std::uint8_t kRights = 2, kOtherRights = 4, kMaker = 32;
    // Bits 2 and 4 together fill both slots; 2 with 32 shows only the first, and 32 alone only the
    // second.
    const struct {
        std::uint8_t bits;
        bool first, second;
    } cases[] = {{kRights | kOtherRights, true, true}, {kRights | kMaker, true, false}, {kMaker, false, true}};
    RunBooted([&](CApp&) {
        const auto& table = ZedizozCardTable();
        const auto collection = std::ranges::find_if(table, [](const ZedizozCardEntry& card) {
            return print::GetCardLayout(card) == print::CardLayout::Normal;
        });
        ASSERT_NE(collection, table.end());
        FontSet font(kGlyphs);
        font.Create(kGlyphs, kGlyphTexture, kGlyphTexture);
        for (const auto& c : cases) {
            ZedizozCardEntry card = *collection;
            card.copyright = c.bits;
            print::CardPage page(font);
            ASSERT_TRUE(ComposeCollectionCard(page, card));
            // A missing clip counts as not shown, which would pass for a hidden slot, so its
            // absence is reported as a failure of its own.
            const auto shown = [&](const char* slot) {
                const QZ2D::CMovieClip* clip = page.GetLayer()->GetMovieClip(slot);
                EXPECT_NE(clip, nullptr) << slot;
                return clip && clip->IsVisible();
            };
            // The braces turn the byte into an int, so that a failure prints a number and not a
            // character.
            EXPECT_EQ(shown("c_02"), c.first) << int{c.bits};
            EXPECT_EQ(shown("c_03"), c.second) << int{c.bits};
        }
        // Each page is destroyed at the end of its round, so none that was built on this font is
        // left when it is released.
        font.Release();
    });
}

// A page lets go of the packages that it loaded, and keeps those that were loaded before it, which a scene uses.
TEST(Printing, APageLetsGoOfThePackagesThatItLoadedAndKeepsThoseLoadedBeforeIt) {
    constexpr int kMemorialPackage = 174;
    RunBooted([](CApp&) {
        FontSet font(1);
        // Returns the packages themselves and not just a count, so that comparing two lists also
        // notices one package exchanged for another.
        const auto loaded = [] {
            std::vector<const QZ2D::CFileData*> packages;
            for (const QZ2D::CFileData* package : QZ2D::ListFileData())
                if (package->GetState() != QZ2D::CFileData::State::Empty)
                    packages.push_back(package);
            return packages;
        };
        // The count is taken while the page is still open, and the page is destroyed on return.
        // The result thus tells what was loaded during its life, and a later call to loaded tells
        // what remained.
        const auto openAndClose = [&] {
            print::CardPage page(font);
            // The symbol does not exist, yet the package is still expected to load; only the
            // loading matters here.
            page.Open(kMemorialPackage, "no such symbol");
            return loaded().size();
        };
        const auto before = loaded();
        EXPECT_GT(openAndClose(), before.size());
        EXPECT_EQ(loaded(), before);

        const QZ2D::CFileData* held = GraphicUtility::LoadIfs(kMemorialPackage);
        ASSERT_TRUE(held);
        const auto withHeld = loaded();
        // The package is already held, so opening the page adds nothing to the list, and closing
        // it must not take the package away.
        EXPECT_EQ(openAndClose(), withHeld.size());
        EXPECT_EQ(loaded(), withHeld);
        GraphicUtility::ReleaseIfs(held->GetName());
    });
}

TEST(Printing, APreparedComposerAndAPageWithItsPicturesPreparedDrawTheSame) {
    RunBooted([](CApp&) {
        const ZedizozCardEntry& card = *gamedata::FindZedizozCard(kTrackCard);
        const PrintOptionBlock options = print::EncodeCardData(MakeTrackData());
        const gfx::Image plain = print::MakeCardComposer()->Compose(card, options);
        const std::unique_ptr<print::ICardComposer> prepared = print::MakeCardComposer();
        prepared->Prepare();
        // The second call checks that preparing again changes nothing in what is drawn.
        prepared->Prepare();
        ASSERT_FALSE(plain.IsEmpty());
        EXPECT_TRUE(prepared->Compose(card, options) == plain) << "what it drew to prepare is left out of the page";

        // The steps of Compose taken one at a time: lay out, prepare pictures until none is left,
        // draw, then render. The outcome must equal the picture composed in one go, pixel for
        // pixel.
        ASSERT_TRUE(prepared->LayOut(card, options));
        int pictures = 0;
        while (prepared->PrepareNextPicture())
            ++pictures;
        EXPECT_GE(pictures, 3) << "the card's picture, its layout's and its appeal card";
        ASSERT_TRUE(prepared->Draw());
        EXPECT_FALSE(prepared->PrepareNextPicture());
        EXPECT_TRUE(prepared->Render() == plain) << "pictures given their storage first";

        // Each card is read back into the storage that the one before it was read into.
        const std::unique_ptr<print::ICardComposer> another = print::MakeCardComposer();
        another->Prepare();
        ASSERT_TRUE(another->LayOut(card, options) && another->Draw());
        const gfx::Image& first = another->Render();
        // The address is kept before the second card is drawn, because the image is returned by
        // reference and its storage is expected to be used again.
        const gfx::Color* made = first.pixels.data();
        ASSERT_TRUE(another->LayOut(card, options) && another->Draw());
        EXPECT_EQ(another->Render().pixels.data(), made);
        EXPECT_TRUE(another->Render().IsEmpty()) << "a page drawn once is rendered once";
    });
}

TEST(Printing, TheRoomMakesTheCardGeneratorsFontSetAheadForItsNextCreateToTakeOrLetGo) {
    RunBooted([](CApp&) {
        using Generator = CGeneratorSelectComponent;
        scene::PrepareMyRoomFunction(MyRoomPanelKind::HalvorinGenerator);
        EXPECT_EQ(Generator::GetPreparedFontSet(), nullptr) << "only the card generator has a set to make";
        scene::PrepareMyRoomFunction(MyRoomPanelKind::ZedizozCard);
        const FontSet* made = Generator::GetPreparedFontSet();
        ASSERT_NE(made, nullptr);
        scene::PrepareMyRoomFunction(MyRoomPanelKind::ZedizozCard);
        EXPECT_EQ(Generator::GetPreparedFontSet(), made) << "a room attached again keeps the set that waits";

        // Taking hands over ownership and empties the waiting place, so the next call has to make
        // a set of its own.
        const std::unique_ptr<FontSet> taken = Generator::TakeFontSet();
        EXPECT_EQ(taken.get(), made);
        EXPECT_EQ(Generator::GetPreparedFontSet(), nullptr);
        EXPECT_NE(Generator::TakeFontSet(), nullptr) << "without one made ahead, a set is made on the spot";

        // A generator created with nothing to offer takes no set; the one made ahead is not kept for later.
        scene::PrepareMyRoomFunction(MyRoomPanelKind::ZedizozCard);
        // Declared before the generator, so that it outlives the object that is given its address.
        CoinConsume pay;
        Generator generator;
        EXPECT_FALSE(generator.Create(&pay, 0));
        EXPECT_EQ(Generator::GetPreparedFontSet(), nullptr);
    });
}

TEST(Printing, TheCertificateShowsNoPictureOfItsCard) {
    RunBooted([](CApp&) {
        const std::unique_ptr<print::ICardComposer> composer = print::MakeCardComposer();
        const auto compose = [&](int cardId, int imageCardId) {
            print::MemorialCardData data = MakeMemorialData(cardId, 6, 11);
            data.heading.imageCardId = imageCardId;
            return composer->Compose(*gamedata::FindZedizozCard(cardId), print::EncodeCardData(data));
        };
        for (const int cardId : {kTotalCard, kCertificate}) {
            const gfx::Image own = compose(cardId, cardId);
            const gfx::Image other = compose(cardId, kTrackCard);
            // Both pictures must exist before they are compared, so that a refused card is not
            // mistaken for a match.
            ASSERT_FALSE(own.IsEmpty() || other.IsEmpty()) << cardId;
            // Changing the picture card from the card's own id to 21 must alter card 23 and leave
            // card 24 the same.
            EXPECT_EQ(test::IsNearImage(own, other, kRoundingLevels), cardId == kCertificate) << cardId;
        }
        // The certificate does not show the picture, but an unknown id for it still refuses the
        // card.
        EXPECT_TRUE(compose(kCertificate, 9999).IsEmpty());
    });
}

}  // namespace
