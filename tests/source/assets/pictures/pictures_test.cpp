/*
 * Checks which picture is shown for jackets, cards, stamps, items and printed cards, when it is
 * read and when it is let go. Pictures are written into a sandbox as one-coloured files, so that a
 * single pixel tells which file was used. The texture managers load and free by the time between
 * requests, so RunFor asks them frame by frame, while the single jacket loader and the loose
 * picture loaders answer at once. Tests of reading ahead overwrite the file between the early read
 * and the load: the old colour proves that the early read was taken. Managers, loader and registry
 * outlive a test unless they are released, which is why the fixture clears them in TearDown.
 */
#include <array>
#include <string>

#include "assets/pictures/jacket_loader.h"
#include "assets/pictures/jacket_texture.h"
#include "assets/pictures/loose_pictures.h"
#include "assets/pictures/music_clips.h"
#include "assets/pictures/printed_card_packages.h"
#include "assets/pictures/texture_managers.h"
#include "gamedata/catalog/custom_items.h"
#include "gamedata/catalog/zedizoz_card_entry.h"
#include "host/gfx/capture.h"
#include "host/zel/fs.h"
#include "host/zel/missing.h"
#include "platform/graphics/texture_file.h"
#include "platform/worker_pool.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/render/texture_registry.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/layer_stage.h"

using namespace ThreadedTextureLoader;
using test::Xml;

namespace {

// The top byte is the alpha, here fully opaque. Grey marks the dummies that SetUp writes, and the
// thumbnail's colour is used for no file, so a pixel tells a thumbnail from a loaded picture.
constexpr gfx::Color kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kGrey = 0xFF808080;
constexpr gfx::Color kThumbnail = 0xFF102030;
// One frame of RunFor. The times checked below are multiples of it, so a limit can be tested to
// the frame.
constexpr int kFrameMs = 10;

class Pictures : public test::LayerStage {
protected:
    using LayerStage::LayerStage;

    void SetUp() override {
        LayerStage::SetUp();
        // Music 5 has a folder name that climbs out of the music folder. Its path,
        // /vudo/music/0005_../../../data, comes out at /vudo/data, where a later test puts a
        // picture that must not be shown.
        std::string musics = test::MusicXml(5, Xml({{"ascii", "../../../data"}}));
        for (const int id : {1, 2, 3, 4, 987})
            musics += test::MusicXml(id, Xml({{"ascii", "xyz"}}));
        m_sandbox.Put("/vudo/others/music_db.xml", "<mdb>" + musics + "</mdb>");
        // The dummy exists in the three sizes: normal without a suffix, big with "_b" and small
        // with "_s".
        for (const char* suffix : {"", "_b", "_s"})
            PutPicture(std::string("/data/graphics/jk_dummy") + suffix + ".png", kGrey);
        // The music database has to be in the sandbox before the registry is created. Tests that
        // write other tables later destroy the registry and create it again for the same reason.
        CreateGameDataRegistry();
        GraphicUtility::StartPackageLoader();
    }

    void TearDown() override {
        // The managers and the jacket loader hold textures beyond the end of a test. They let go
        // of them before the stage is taken down, or the count at the end would not be zero.
        ReleaseTextureManagers();
        CIndividualJacketLoader::GetInstance().ReleaseAll();
        GraphicUtility::StopPackageLoader();
        gamedata::DestroyGameDataRegistry();
        LayerStage::TearDown();
        // Catches leaks in each test of this fixture: a texture that anything still holds after
        // the teardown fails it here.
        EXPECT_EQ(GetGameTextureTable().Count(), 0);
    }

    // The picture is one colour throughout and 4 pixels wide unless asked otherwise. Where a test
    // sees another size, such as 300 or 192, it comes from the manager and not from the file.
    void PutPicture(const std::string& path, gfx::Color color, int side = 4) {
        const auto png = gfx::EncodePng(gfx::Image(side, side, color));
        m_sandbox.Put(path, std::string(png.begin(), png.end()));
    }

    void LoadThumbnails(std::initializer_list<const char*> names) {
        test::TestPackage package;
        for (const char* name : names)
            package.AddImage(name, gfx::Image(4, 4, kThumbnail));
        Load(package, "thumbnails.ifs");
    }

    // One pixel is enough, as PutPicture fills the whole picture with one colour.
    gfx::Color ColorOf(const gfx::TexturePtr& texture) { return m_device->ReadBack(texture).At(0, 0); }
    gfx::Color ColorOf(const VEM_BITMAP_INFO& info) { return ColorOf(CTexture::get_texture(info.id)); }

    /// Runs frames for that long, with a step at the start of each.
    static void RunFor(int milliseconds, const auto& step) {
        // The step comes before the update, so a request is in place when the managers decide what
        // to load or free. The sleep comes last: RunFor(300) runs 30 frames, with steps at 0, 10
        // and so on up to 290 ms, and returns at 300.
        for (int passed = 0; passed < milliseconds; passed += kFrameMs) {
            step();
            UpdateTextureManagers();
            zel_thread_sleep(kFrameMs);
        }
    }

    gfx::Color ColorOnceLoaded(const auto& ask) {
        // 400 ms is longer than the 300 ms that a jacket waits before it loads. The picture is
        // asked for in each frame, since the wait counts only while requests keep coming.
        RunFor(400, ask);
        return ColorOf(ask());
    }

    // The time checks are exact to one frame of 10 ms, which needs a clock that moves in known
    // steps.
    zel::SteppedClock m_clock;
};

TEST_F(Pictures, AJacketShowsItsThumbnailThenLoadsAndIsFreedASecondAfterItsLastUse) {
    LoadThumbnails({"jk_0001_2_t", "jk_0001_4_t"});
    PutPicture("/vudo/music/0001_xyz/jk_0001_3.png", kRed);
    const auto ask = [] { return GetJacketTextureManager().GetNormalJacket(1, 2); };

    // Charts count from 0 and files from 1, so chart 2 has the file jk_0001_3. There is no
    // thumbnail 3; of 2 and 4 the lower one is taken. The requests at 0 to 290 ms all show it.
    RunFor(300, [&] { EXPECT_STREQ(ask().name, "jk_0001_2_t"); });
    EXPECT_FALSE(m_log.Contains("Loading /vudo"));
    // This request comes at 300 ms and is the first to get the loaded picture. Its width is given
    // as 300 although the file is 4 pixels wide.
    RunFor(kFrameMs, [&] { EXPECT_EQ(ask().width, 300); });
    const VEM_BITMAP_INFO loaded = ask();
    EXPECT_EQ(ColorOf(loaded), kRed);
    EXPECT_EQ(loaded.width, 300);

    // The last request was just before this. The loop's last update comes 990 ms after it and must
    // keep the texture; the single update that follows comes at 1000 ms and frees it.
    RunFor(1000, [] {});
    EXPECT_TRUE(GetGameTextureTable().Find(loaded.id));
    UpdateTextureManagers();
    EXPECT_FALSE(GetGameTextureTable().Find(loaded.id));
}

/// A machine that holds a frame up for longer than a picture's times neither frees what the frame before showed nor
/// forgets what it was waiting to load: it is asked for in every frame.
TEST_F(Pictures, APictureAskedForInEveryFrameOutlastsFramesLongerThanItsTimes) {
    LoadThumbnails({"jk_0001_2_t"});
    PutPicture("/vudo/music/0001_xyz/jk_0001_3.png", kRed);
    const auto ask = [] { return GetJacketTextureManager().GetNormalJacket(1, 2); };
    // Frames of 150 ms, longer than the 100 ms that a request holds a picture that waits to load.
    for (int frame = 0; frame < 5; ++frame) {
        ask();
        UpdateTextureManagers();
        zel_thread_sleep(150);
    }
    // Five frames of 150 ms make 750 ms, well past the wait of 300 ms. If each long frame had made
    // the manager forget the request, the wait would have started over and the thumbnail would
    // still be here.
    const VEM_BITMAP_INFO loaded = ask();
    ASSERT_EQ(ColorOf(loaded), kRed);

    // One frame of 1.5 s, longer than the second that keeps a picture after its last request.
    zel_thread_sleep(1500);
    UpdateTextureManagers();
    // By the clock alone the picture is overdue, but it was asked for in the frame just before,
    // and that keeps it.
    EXPECT_TRUE(GetGameTextureTable().Find(loaded.id));
    EXPECT_EQ(ask().id, loaded.id);
    // A single loading line shows that the picture was not freed and read again unnoticed in
    // between.
    EXPECT_EQ(m_log.Count("Loading /vudo/music/0001_xyz/jk_0001_3.png"), 1);
}

/// A picture asked for in every other frame is asked for steadily all the same, by its times.
TEST_F(Pictures, APictureAskedForInEveryOtherFrameLoadsAndStays) {
    PutPicture("/vudo/music/0001_xyz/jk_0001_3.png", kRed);
    const auto ask = [] { return GetJacketTextureManager().GetNormalJacket(1, 2); };
    int frame = 0;
    // Requests come every 20 ms, well within the 100 ms that one of them holds. In the frames
    // between, the update must neither drop the waiting picture nor start its wait again.
    RunFor(600, [&] {
        if (frame++ % 2 == 0)
            ask();
    });
    EXPECT_EQ(ColorOf(ask()), kRed);
    EXPECT_EQ(m_log.Count("Loading /vudo/music/0001_xyz/jk_0001_3.png"), 1);
}

TEST_F(Pictures, AJacketThatIsAskedForEvery100MsNeverLoads) {
    // Thirty requests at 100 ms apart span 3 seconds, ten times the wait that a steadily requested
    // jacket needs. The managers are not updated between them, unlike in the tests above.
    for (int i = 0; i < 30; ++i) {
        GetJacketTextureManager().GetSmallJacket(1, 0);
        zel_thread_sleep(100);
    }
    EXPECT_FALSE(m_log.Contains("Loading /"));
}

TEST_F(Pictures, AChartWithoutAJacketBorrowsALowerOneFirst) {
    const auto ask = [] { return GetJacketTextureManager().GetBigJacket(987, 2); };
    // No file of this music exists yet, so the big dummy is loaded like a jacket and appears in
    // the log.
    EXPECT_EQ(ColorOnceLoaded(ask), kGrey);
    EXPECT_TRUE(m_log.Contains("Loading /data/graphics/jk_dummy_b.png..."));
    // Each file that is added is preferred to all before it.
    for (const gfx::Color number : {5, 4, 1, 2, 3}) {
        // The file's number is written into its colour, so the pixel names the file that won. For
        // chart 2 the order of search comes out as 3, its own, then 2, 1, 4 and 5.
        PutPicture("/vudo/music/0987_xyz/jk_0987_" + std::to_string(number) + "_b.png", gfx::kBlack | number);
        // Without the release the picture of the round before would still be held and would answer
        // in place of the new file.
        ReleaseTextureManagers();
        EXPECT_EQ(ColorOnceLoaded(ask), gfx::kBlack | number);
    }
}

TEST_F(Pictures, WhatHasNoJacketShowsTheDummy) {
    // This is the very file that music 5's climbing folder name leads to. It exists, so a dummy
    // for music 5 shows that the name was refused and not that nothing was found.
    PutPicture("/vudo/data/jk_0005_1.png", kRed);
    PutPicture("/vudo/music/0001_xyz/jk_0001_1.png", kRed);
    // In turn: a negative music, one that is not in the database, a chart above and one below the
    // range, another unknown music, and the folder name that climbs out. Music 1 does have a
    // jacket, so its two cases fail by the chart number alone.
    for (const auto& [music, chart] : {std::pair{-1, 0}, {9001, 0}, {1, 5}, {1, -1}, {77, 0}, {5, 0}}) {
        EXPECT_EQ(ColorOnceLoaded([&] { return GetJacketTextureManager().GetNormalJacket(music, chart); }), kGrey);
        EXPECT_EQ(GetJacketPath(music, chart, assets::JacketSize::Normal), "/data/graphics/jk_dummy.png") << music;
    }
    // An unknown music is named in the log for 77 but not for 9001, though both show the dummy.
    EXPECT_TRUE(m_log.Contains("Failed to get music info mid=77."));
    EXPECT_FALSE(m_log.Contains("mid=9001"));
}

TEST_F(Pictures, ADamagedFileKeepsTheThumbnailAndIsReadOnce) {
    LoadThumbnails({"jk_dummy_t"});
    m_sandbox.Put("/vudo/music/0001_xyz/jk_0001_1.png", "no picture");
    // Two seconds of steady requests go far beyond the wait. One loading line in that time shows
    // that the failed read is remembered and not repeated in every frame.
    RunFor(2000, [] { EXPECT_STREQ(GetJacketTextureManager().GetNormalJacket(1, 0).name, "jk_dummy_t"); });
    EXPECT_EQ(m_log.Count("Loading /vudo"), 1);
    // A scene that shows the one jacket leaves it out as well, and names it once.
    m_sandbox.Put("/vudo/music/0002_xyz/jk_0002_1.png", "no picture");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(
            CIndividualJacketLoader::GetInstance().GetJacket(2, 0, assets::JacketSize::Normal)->IsPlaceholder());
        // Releasing everything forces the next round to try the file again. The message still
        // appears once, so what has been reported is remembered apart from the jackets held.
        CIndividualJacketLoader::GetInstance().ReleaseAll();
    }
    EXPECT_EQ(m_log.Count("/vudo/music/0002_xyz/jk_0002_1.png is missing or cannot be decoded; it is left out"), 1);
}

TEST_F(Pictures, CardsAndStampsLoadAfter80MsAndFallBackToTheDefault) {
    // Neither table has been written yet, so there is not even a default to fall back to. The
    // managers are released afterwards, so that these placeholders do not answer for the ids once
    // the tables exist.
    EXPECT_TRUE(GetAppealCardTextureManager().GetCardTexture(1).texture->IsPlaceholder());
    EXPECT_TRUE(GetChatStampTextureManager().GetStampTexture(1).texture->IsPlaceholder());
    ReleaseTextureManagers();

    const auto card = [](int id, const char* texture) {
        return "<card id=\"" + std::to_string(id) + "\">" + Xml("info", {{"texture", texture}}) + "</card>";
    };
    m_sandbox.Put("/data/others/appeal_card.xml",
                  Xml({{"appeal_card_data", card(5001, "plain") + card(2, "../jk_dummy") + card(3, "blue")}}));
    m_sandbox.Put("/data/others/chat_stamp.xml",
                  Xml({{"chat_stamp_data", Xml("info", {{"id", 1}, {"filename", "set/hello"}})}}));
    PutPicture("/data/graphics/ap_card/plain.png", kRed);
    PutPicture("/data/graphics/ap_card/blue.png", kBlue);
    PutPicture("/data/graphics/chat_stamp/set/hello.png", kGreen);
    gamedata::DestroyGameDataRegistry();
    CreateGameDataRegistry();

    // Nothing has the id 1234. The card falls back to 5001 and the stamp to 1, whose pictures are
    // red and green.
    const auto askCard = [] { return GetAppealCardTextureManager().GetCardBitmapInfo(1234); };
    const auto askStamp = [] { return GetChatStampTextureManager().GetStampBitmapInfo(1234); };
    // These are nine frames with requests at 0 to 80 ms, and the one at 80 ms still gets white.
    // The picture is there at the next request, after a further 30 ms.
    RunFor(80 + kFrameMs, [&] {
        EXPECT_EQ(ColorOf(askCard()), gfx::kWhite);
        EXPECT_EQ(ColorOf(askStamp()), gfx::kWhite);
    });
    zel_thread_sleep(30);
    EXPECT_EQ(ColorOf(askCard()), kRed);
    EXPECT_EQ(ColorOf(askStamp()), kGreen);
    // A card's height is given as 192 whatever the file's size, while a stamp keeps the size of
    // its file, here 4.
    EXPECT_EQ(askCard().height, 192);
    EXPECT_EQ(GetChatStampTextureManager().GetStampTexture(std::nullopt).bitmapInfo.width, 4);
    // Card 2 names "../jk_dummy", a picture that exists just above the card folder. The
    // placeholder therefore comes from the name being refused, not from a missing file.
    EXPECT_TRUE(GetAppealCardTextureManager().GetCardTexture(2).texture->IsPlaceholder());
    // A card's texture asked for as such is read at once, never asked for before, and stays as one read later would.
    EXPECT_EQ(ColorOf(GetAppealCardTextureManager().GetCardTexture(3).bitmapInfo), kBlue);
    // Nothing asks for card 3 in these 200 ms. It must still be held afterwards, or the next
    // request would get white while it loads again.
    RunFor(200, [] {});
    EXPECT_EQ(ColorOf(GetAppealCardTextureManager().GetCardBitmapInfo(3)), kBlue);
}

TEST_F(Pictures, ACardReadAheadByItsPathIsTheOneThatItsTextureShows) {
    m_sandbox.Put(
        "/data/others/appeal_card.xml",
        Xml({{"appeal_card_data", "<card id=\"5001\">" + Xml("info", {{"texture", "plain"}}) +
                                      "</card><card id=\"3\">" + Xml("info", {{"texture", "../blue"}}) +
                                      "</card><card id=\"4\">" + Xml("info", {{"texture", "blue"}}) + "</card>"}}));
    gamedata::DestroyGameDataRegistry();
    CreateGameDataRegistry();
    EXPECT_EQ(GetAppealCardTextureManager().GetCardPath(77), "/data/graphics/ap_card/plain.png") << "the default";
    EXPECT_EQ(GetAppealCardTextureManager().GetCardPath(3), "") << "outside its folder";
    const std::string path = GetAppealCardTextureManager().GetCardPath(4);
    PutPicture(path, kRed);
    platform::TextureReadAhead ahead;
    ahead.Start(path);
    // The read has to be over before the file is overwritten; otherwise the colour would depend on
    // which of the two came first.
    GetBackgroundWorkerPool().WaitUntilIdle();
    PutPicture(path, kBlue);
    // The file is blue by now, so red can only come from the read ahead.
    EXPECT_EQ(ColorOf(GetAppealCardTextureManager().GetCardTexture(4).bitmapInfo), kRed);
}

TEST_F(Pictures, AStampIsReadFromItsTwinInTheRegionsLanguageWhereItHasOne) {
    m_sandbox.Put("/data/others/chat_stamp.xml",
                  Xml({{"chat_stamp_data", Xml("info", {{"id", 1}, {"filename", "hello"}})}}));
    PutPicture("/data/graphics/chat_stamp/hello.png", kRed);
    PutPicture("/data/graphics/chat_stamp/hello.ko.png", kGreen);
    // The stamp has a Korean twin and no Japanese one, so Japanese has to fall back to the plain
    // file.
    const struct {
        qz2d::TwinLanguage twins;
        gfx::Color shown;
    } cases[] = {
        {qz2d::TwinLanguage::None, kRed}, {qz2d::TwinLanguage::Korean, kGreen}, {qz2d::TwinLanguage::Japanese, kRed}};
    for (const auto& c : cases) {
        // The language is set before the managers are released and the registry is created again.
        // Done the other way round, something made under the language before could still answer.
        qz2d::ReadTwins(c.twins);
        ReleaseTextureManagers();
        gamedata::DestroyGameDataRegistry();
        CreateGameDataRegistry();
        const auto askStamp = [] { return GetChatStampTextureManager().GetStampBitmapInfo(1); };
        RunFor(80 + kFrameMs, [&] { askStamp(); });
        zel_thread_sleep(30);
        EXPECT_EQ(ColorOf(askStamp()), c.shown) << static_cast<int>(c.twins);
    }
    // The setting is global and would otherwise carry over into the tests that follow.
    qz2d::ReadTwins(qz2d::TwinLanguage::None);
}

TEST_F(Pictures, JacketsFillAGridAndALateOneAppearsByItself) {
    LoadThumbnails({"jk_dummy_t"});
    PutPicture("/vudo/music/0001_xyz/jk_0001_1.png", kRed);
    PutPicture("/vudo/music/0002_xyz/jk_0002_1.png", kGreen);
    PutPicture("/vudo/music/0003_xyz/jk_0003_1.png", kBlue);
    Resize(300, 300);
    test::TestPackage package;
    const auto dot = package.AddImage("dot", gfx::Image(1, 1));
    CULMusicJacketTexture jacket;
    jacket.Init(Show({test::Named("jacket_usr", dot)}, package), "jacket_usr");
    // Three jackets make a grid of two by two, whose fourth cell has none and is filled with the
    // dummy.
    jacket.SetJackets(std::array<assets::JacketReference, 3>{{{1, 0}, {2, 0}, {3, 0}}});
    jacket.Update();
    EXPECT_EQ(Render().At(200, 200), kThumbnail);

    // The jackets are not set again: Update asks for them in each frame and draws each one in once
    // it has loaded, past the wait of 300 ms.
    RunFor(500, [&] { jacket.Update(); });
    const gfx::Image screen = Render();
    // The four pixels meet at the centre of the 300 by 300 screen, one in each cell of 150. They
    // show that the cells fill row by row, without a gap or an overlap: 149 still belongs to the
    // first cell and 150 to the next.
    EXPECT_EQ((std::array{screen.At(149, 149), screen.At(150, 149), screen.At(149, 150), screen.At(150, 150)}),
              (std::array{kRed, kGreen, kBlue, kGrey}));
    EXPECT_EQ((std::array{screen.At(0, 0), screen.At(299, 299)}), (std::array{kRed, kGrey}));

    // A texture name replaces the whole grid, so the first cell no longer shows its red jacket.
    jacket.SetTextureName("jk_dummy_t");
    jacket.Update();
    EXPECT_EQ(Render().At(0, 0), kThumbnail);
}

// The grid is drawn afresh whenever its clip asks, as it does in every frame: while the screens are not drawn nothing
// is drawn into it, and the frame that draws them has it whole.
TEST_F(Pictures, AJacketGridIsLeftOutWhileTheScreensAreNotDrawn) {
    LoadThumbnails({"jk_dummy_t"});
    PutPicture("/vudo/music/0001_xyz/jk_0001_1.png", kRed);
    PutPicture("/vudo/music/0002_xyz/jk_0002_1.png", kGreen);
    Resize(300, 300);
    test::TestPackage package;
    const auto dot = package.AddImage("dot", gfx::Image(1, 1));
    CULMusicJacketTexture jacket;
    jacket.Init(Show({test::Named("jacket_usr", dot)}, package), "jacket_usr");
    gfx::SetScreenDrawing(false);
    jacket.SetJackets(std::array<assets::JacketReference, 2>{{{1, 0}, {2, 0}}});
    // The jackets load all the same while drawing is off; what is left out is drawing them into
    // the grid.
    RunFor(500, [&] { jacket.Update(); });
    gfx::SetScreenDrawing(true);
    // Switching the drawing on does not fill the grid by itself. It takes the next Update, after
    // which the first cell is whole at once, without another wait.
    EXPECT_NE(Render().At(0, 0), kRed);
    jacket.Update();
    EXPECT_EQ(Render().At(0, 0), kRed);
}

TEST_F(Pictures, ASingleJacketFallsToTheNextLowerChartAndThenTheDummy) {
    // The red has an alpha of 0x40, yet it reads back as full red below: a jacket is made opaque
    // when it is loaded.
    PutPicture("/vudo/music/0004_xyz/jk_0004_3_s.png", 0x40FF0000);
    // Chart 4 would have file 5, which does not exist. File 4 is there but empty and is passed
    // over as well, so the search ends at file 3.
    m_sandbox.Put("/vudo/music/0004_xyz/jk_0004_4_s.png", "");
    auto& loader = CIndividualJacketLoader::GetInstance();
    const qz2d::VemTexturePtr jacket = loader.GetJacket(4, 4, assets::JacketSize::Small);
    EXPECT_EQ(ColorOf(jacket->GetTexture()), kRed);
    EXPECT_EQ(loader.GetJacket(4, 4, assets::JacketSize::Small), jacket);
    // Chart 1 looks for files 2 and 1 and finds neither. File 3 exists but belongs to a higher
    // chart, and unlike in the texture manager's search above it is not borrowed.
    EXPECT_EQ(GetJacketPath(4, 1, assets::JacketSize::Small), "/data/graphics/jk_dummy_s.png");
    EXPECT_TRUE(m_log.Contains("Jacket file not found for mid=4 ng=1 type=1"));

    // A negative music is held under 0. The release by the negative number does not reach it, so
    // the loader still has a jacket for music 0 below.
    loader.GetJacket(-7, 0, assets::JacketSize::Big);
    loader.ReleaseJacket(-7, 0, assets::JacketSize::Big);
    loader.ReleaseJacket(4, 4, assets::JacketSize::Small);
    EXPECT_TRUE(loader.HasJacket(0, 0, assets::JacketSize::Big));
    // The jacket pointer in this test still keeps the texture alive, but the loader has forgotten
    // it after the release.
    EXPECT_FALSE(loader.HasJacket(4, 4, assets::JacketSize::Small));
}

TEST_F(Pictures, AJacketReadAheadIsTheOneShownAndAnotherAskedForMeanwhileLeavesIt) {
    PutPicture("/vudo/music/0004_xyz/jk_0004_3_b.png", 0x40FF0000);
    PutPicture("/vudo/music/0003_xyz/jk_0003_1_b.png", kBlue);
    auto& loader = CIndividualJacketLoader::GetInstance();
    loader.ReadJacketAhead(4, 3, assets::JacketSize::Big);
    GetBackgroundWorkerPool().WaitUntilIdle();
    // What is shown was read before the file changed, and is as opaque as a jacket read on the spot.
    PutPicture("/vudo/music/0004_xyz/jk_0004_3_b.png", kGreen);
    // Asking for another jacket in between must not throw away the one read ahead, which the next
    // request still has to find.
    EXPECT_EQ(ColorOf(loader.GetJacket(3, 0, assets::JacketSize::Big)->GetTexture()), kBlue);
    const qz2d::VemTexturePtr jacket = loader.GetJacket(4, 3, assets::JacketSize::Big);
    EXPECT_EQ(ColorOf(jacket->GetTexture()), kRed);
    // The early read has been taken by the first request, so the second is answered from what the
    // loader holds, with the same pointer.
    EXPECT_EQ(loader.GetJacket(4, 3, assets::JacketSize::Big), jacket);

    // Once taken, or once released, a jacket is read anew.
    loader.ReleaseJacket(4, 3, assets::JacketSize::Big);
    EXPECT_EQ(ColorOf(loader.GetJacket(4, 3, assets::JacketSize::Big)->GetTexture()), kGreen);
}

TEST_F(Pictures, ChartsThatFallBackToOneJacketFileShareOneReadUntilReleased) {
    PutPicture("/vudo/music/0003_xyz/jk_0003_1_b.png", kBlue);
    auto& loader = CIndividualJacketLoader::GetInstance();
    const qz2d::VemTexturePtr first = loader.GetJacket(3, 0, assets::JacketSize::Big);
    // Sharing goes by the file and not by the chart: charts 0 and 2 both end at file 1 and get the
    // same texture.
    EXPECT_EQ(loader.GetJacket(3, 2, assets::JacketSize::Big), first) << "the third chart has no file of its own";
    // Releasing one chart lets go of the file for all that share it. The local pointer still holds
    // the blue texture, yet chart 1 reads the file again and gets green.
    loader.ReleaseJacket(3, 0, assets::JacketSize::Big);
    PutPicture("/vudo/music/0003_xyz/jk_0003_1_b.png", kGreen);
    EXPECT_EQ(ColorOf(loader.GetJacket(3, 1, assets::JacketSize::Big)->GetTexture()), kGreen) << "read anew";
    loader.ReleaseAll();

    // A chart whose file is held already is not read ahead: nothing would take that read, and a later read of the
    // file would be given the old picture.
    const qz2d::VemTexturePtr held = loader.GetJacket(3, 0, assets::JacketSize::Big);
    loader.ReadJacketAhead(3, 2, assets::JacketSize::Big);
    GetBackgroundWorkerPool().WaitUntilIdle();
    EXPECT_EQ(loader.GetJacket(3, 2, assets::JacketSize::Big), held);
    loader.ReleaseAll();
    PutPicture("/vudo/music/0003_xyz/jk_0003_1_b.png", kRed);
    // An early read left over from above would still be blue. Red shows that the file itself was
    // read.
    EXPECT_EQ(ColorOf(loader.GetJacket(3, 1, assets::JacketSize::Big)->GetTexture()), kRed);
    loader.ReleaseAll();
}

TEST_F(Pictures, LoosePicturesHaveTheirFallBacks) {
    EXPECT_TRUE(LoadSubMonitorBackgroundTextures(12).empty());
    // The numbering has a gap at 03. The count stops there, so 04 is not found and two pictures
    // are loaded.
    for (const char* number : {"01", "02", "04"})
        PutPicture(std::string("/data/graphics/submonitor_bg/subbg_0012_") + number + ".png", kRed);
    EXPECT_EQ(LoadSubMonitorBackgroundTextures(12).size(), 2u);
    // A file without a number stands alone: once it exists, the numbered ones are no longer used.
    PutPicture("/data/graphics/submonitor_bg/subbg_0012.png", kRed);
    EXPECT_EQ(LoadSubMonitorBackgroundTextures(12).size(), 1u);
    // A system background without a file gives null, whereas the pictures below have a standard
    // one or a placeholder to show.
    EXPECT_FALSE(LoadSystemBackgroundTexture(7));

    PutPicture("/data/graphics/halgene_item/item_cmn.png", kGrey);
    PutPicture("/data/graphics/halgene_item/item_qorvan_0.png", kGreen);
    PutPicture("/data/graphics/game_qorvan/qorvan_0000.png", kBlue);
    PutPicture("/data/graphics/crew_icon/psd_crew_0014.png", kRed);
    // Item 5 has no picture of its own and gets the common one. In the same way frame 1 and the
    // unknown item 99 get qorvan_0000, and a crew name without a file gets icon 14.
    EXPECT_EQ(ColorOf(LoadHalGeneCrewItemTexture(5)->GetTexture()), kGrey);
    EXPECT_EQ(ColorOf(LoadHalGeneQorvanItemTexture(std::nullopt)->GetTexture()), kGreen);
    EXPECT_EQ(ColorOf(LoadQorvanFrameTexture(1)->GetTexture()), kBlue);
    EXPECT_EQ(ColorOf(LoadQorvanFrameTextureByItem(99)->GetTexture()), kBlue);
    // A frame item whose picture name climbs out of the frame folder shows the standard frame.
    PutPicture("/data/graphics/outside.png", kRed);
    m_sandbox.Put("/data/others/custom_qorvan.xml",
                  Xml("custom_qorvan_data", {{"info", Xml({{"id", 3}, {"texture_name", "../outside"}})}}));
    gamedata::GameData<CustomQorvanInfoGameData>().LoadFile("/data/others/custom_qorvan.xml");
    EXPECT_EQ(ColorOf(LoadQorvanFrameTextureByItem(3)->GetTexture()), kBlue);
    EXPECT_EQ(ColorOf(LoadCrewIconTextureByName("nobody")->GetTexture()), kRed);
    // Falling back is ordinary so far and must not be reported. Only when the last choice is
    // missing too, as for frame 0, is there a placeholder and a report.
    EXPECT_TRUE(zel::MissingReports().empty());
    EXPECT_TRUE(LoadQorvanFrameTexture(0)->IsPlaceholder());
    EXPECT_EQ(zel::MissingReports(),
              std::vector<std::string>{"picture /data/graphics/game_qorvan/qorvan_aprilfool.png"});
    // A damaged one is named in the log, once.
    m_sandbox.Put("/data/graphics/crew_icon/damaged.png", "\x89PNG\r\n\x1a\ncut");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ColorOf(LoadCrewIconTextureByName("damaged")->GetTexture()), kRed);
    EXPECT_EQ(m_log.Count("/data/graphics/crew_icon/damaged.png is missing or cannot be decoded; it is left out"), 1);
    // A name without a file falls back silently, in contrast to the damaged file, which is named
    // in the log.
    EXPECT_FALSE(m_log.Contains("nobody"));
}

TEST_F(Pictures, AFrameReadAheadByItsItemsPathIsTheOneThatTheItemLoads) {
    PutPicture("/data/graphics/game_qorvan/qorvan_0000.png", kGrey);
    PutPicture("/data/graphics/game_qorvan/qorvan_0007.png", kRed);
    m_sandbox.Put("/data/others/custom_qorvan.xml",
                  Xml("custom_qorvan_data", {{"info", Xml({{"id", 3}, {"texture_name", "qorvan_0007"}})},
                                             {"info", Xml({{"id", 4}, {"texture_name", "../outside"}})}}));
    gamedata::GameData<CustomQorvanInfoGameData>().LoadFile("/data/others/custom_qorvan.xml");
    // Item 3 has a frame of its own. Item 4's name climbs out of the folder and 99 is unknown, so
    // both lead to the standard frame, for the path as well as for the load.
    for (const auto& [item, path] : {std::pair{3, "/data/graphics/game_qorvan/qorvan_0007.png"},
                                     {4, "/data/graphics/game_qorvan/qorvan_0000.png"},
                                     {99, "/data/graphics/game_qorvan/qorvan_0000.png"}}) {
        EXPECT_EQ(GetQorvanFramePathByItem(item), path);
        ReadTextureAhead(path);
        PutPicture(path, kGreen);
        EXPECT_EQ(ColorOf(LoadQorvanFrameTextureByItem(item)->GetTexture()), item == 3 ? kRed : kGrey) << item;
        // The colour is put back for the next round, as items 4 and 99 share one file and both
        // expect it to be grey.
        PutPicture(path, item == 3 ? kRed : kGrey);
    }
    // A damaged frame read ahead is reported as one read on the spot is, and is not kept: mended, it shows.
    constexpr char kCut[] = "/data/graphics/game_qorvan/qorvan_0007.png";
    m_sandbox.Put(kCut, "\x89PNG\r\n\x1a\ncut");
    ReadTextureAhead(kCut);
    EXPECT_TRUE(LoadQorvanFrameTextureByItem(3)->IsPlaceholder());
    EXPECT_EQ(zel::MissingReports(), std::vector<std::string>{std::string("picture ") + kCut});
    // Had the failed read been kept, the placeholder would still be shown after the file is
    // mended.
    PutPicture(kCut, kGreen);
    EXPECT_EQ(ColorOf(LoadQorvanFrameTextureByItem(3)->GetTexture()), kGreen);
}

TEST_F(Pictures, AGeneratorItemReadAheadByItsPathIsTheOneThatItsLoaderShows) {
    PutPicture("/data/graphics/halgene_item/item_cmn.png", kGrey);
    // One signature for all kinds. The frame loader also takes an empty item, so a small function
    // wraps it to fit the table.
    const struct {
        const char* kind;
        qz2d::VemTexturePtr (*load)(int id);
    } loaders[] = {
        {"crew", LoadHalGeneCrewItemTexture}, {"stamp", LoadHalGeneStampItemTexture},
        {"bg", LoadHalGeneBgItemTexture},     {"sysbg", LoadHalGeneSysBgItemTexture},
        {"bgm", LoadHalGeneBgmItemTexture},   {"qorvan", [](int id) { return LoadHalGeneQorvanItemTexture(id); }},
    };
    for (const auto& [kind, load] : loaders) {
        const std::string path = GetHalGeneItemPath(kind, 7);
        PutPicture(path, kRed);
        platform::TextureReadAhead ahead;
        ahead.Start(path);
        GetBackgroundWorkerPool().WaitUntilIdle();
        PutPicture(path, kGreen);
        // The first load takes the early read and shows red. The second finds none left and reads
        // the file, which is green by now.
        EXPECT_EQ(ColorOf(load(7)->GetTexture()), kRed) << kind;
        EXPECT_EQ(ColorOf(load(7)->GetTexture()), kGreen) << kind << " is taken once";
    }
    // An item without a file of its own: its read ahead finds nothing, and the common picture shows.
    platform::TextureReadAhead ahead;
    ahead.Start(GetHalGeneItemPath("crew", 8));
    EXPECT_EQ(ColorOf(LoadHalGeneCrewItemTexture(8)->GetTexture()), kGrey);
}

TEST_F(Pictures, ACrewIconReadAheadIsTheOneShownOnceAndADroppedOneIsReadAnew) {
    constexpr char kIcon[] = "/data/graphics/crew_icon/psd_crew_0001.png";
    PutPicture("/data/graphics/crew_icon/psd_crew_0014.png", kGrey);
    PutPicture(kIcon, kRed);
    ReadCrewIconAheadByName("psd_crew_0001");
    PutPicture(kIcon, kGreen);
    EXPECT_EQ(ColorOf(LoadCrewIconTextureByName("psd_crew_0001")->GetTexture()), kRed);
    EXPECT_EQ(ColorOf(LoadCrewIconTextureByName("psd_crew_0001")->GetTexture()), kGreen) << "taken a second time";

    ReadCrewIconAheadByName("psd_crew_0001");
    // The early read of the green file is dropped here. Had it been kept, the load below would
    // show green and not blue.
    DropTexturesReadAhead();
    PutPicture(kIcon, kBlue);
    EXPECT_EQ(ColorOf(LoadCrewIconTextureByName("psd_crew_0001")->GetTexture()), kBlue) << "kept after the drop";
}

TEST_F(Pictures, ACrewIconStillHeldIsSharedAndReadAnewOnceLetGo) {
    constexpr char kIcon[] = "/data/graphics/crew_icon/psd_crew_0001.png";
    PutPicture("/data/graphics/crew_icon/psd_crew_0014.png", kGrey);
    PutPicture(kIcon, kRed);
    qz2d::VemTexturePtr held = LoadCrewIconTextureByName("psd_crew_0001");
    PutPicture(kIcon, kGreen);
    // The icon is still held, so this must not leave a read behind. One that was left would show
    // up as green after the reset below, where blue is expected.
    ReadCrewIconAheadByName("psd_crew_0001");
    PutPicture(kIcon, kBlue);
    EXPECT_EQ(LoadCrewIconTextureByName("psd_crew_0001"), held);
    EXPECT_EQ(ColorOf(held->GetTexture()), kRed);
    // This was the last pointer to the icon. The loader shares it without keeping it alive, so the
    // next request reads the file again.
    held.reset();
    EXPECT_EQ(ColorOf(LoadCrewIconTextureByName("psd_crew_0001")->GetTexture()), kBlue) << "no read ahead is left";
    // The standard icon of a name without a file is held by that name.
    const qz2d::VemTexturePtr standard = LoadCrewIconTextureByName("nobody");
    PutPicture("/data/graphics/crew_icon/psd_crew_0014.png", kBlue);
    EXPECT_EQ(LoadCrewIconTextureByName("nobody"), standard);
    // The second name has no file either, but nothing holds an icon under it, so the changed
    // standard icon is read for it.
    EXPECT_EQ(ColorOf(LoadCrewIconTextureByName("somebody")->GetTexture()), kBlue);
}

TEST_F(Pictures, APrintedCardComesFromItsSeriesArchiveOrLiesLoose) {
    using namespace GraphicUtility;
    const std::string package = test::TestPackage().Archive();
    // The series archive holds the card's package inside it, whereas the two loose packages lie
    // directly in the card folder.
    m_sandbox.Put("/data/graphics/chara_card/gc_03_n_001_b.ifs", test::MakeZip({{"gc_test.ifs", package}}));
    m_sandbox.Put("/data/graphics/chara_card/loose.ifs", package);
    m_sandbox.Put("/data/graphics/chara_card/loose_s.ifs", package);
    // Taken before the first load: an archive may be mounted for a load but must be unmounted
    // again by its end, whether the load succeeds or fails.
    const int mounts = zel::MountCount();

    ZedizozCardEntry card{.id = 0, .version = 6, .volume_type = 9, .volume = 2, .texture = "gc_test"};
    const QZ2D::CFileData* loaded = LoadZedizozCard(&card);
    ASSERT_TRUE(loaded);
    // Version 6, volume type 9 and volume 2 do not go into the name as they stand. They lead to
    // series 3, type n, volume 1, the archive written above.
    EXPECT_EQ(loaded->GetName(), "gcmp3_n_1_b/gc_test.ifs");
    card.texture = "loose";
    EXPECT_TRUE(LoadZedizozCard(&card) && QZ2D::FindFileData("chara_card/loose.ifs"));
    // A loose thumbnail package exists, yet this card's thumbnail is not taken from it, and the
    // failed mount is logged.
    EXPECT_FALSE(LoadZedizozCardThumbnail(&card));
    EXPECT_TRUE(m_log.Contains("zedizoz card thumb mount failed"));
    card.id = 1;
    EXPECT_FALSE(LoadZedizozCard(&card));
    card.volume_type = 5;
    // With volume type 5 the version and the volume go into the name unchanged, as 6 and 2, and
    // the flag turns the ending from "_b" into "_s".
    EXPECT_EQ(MakeZedizozCardPackagePath(card, true), "gcmp6_c_2_s/loose_s.ifs");
    EXPECT_TRUE(LoadZedizozCard(&card));

    EXPECT_EQ(zel::MountCount(), mounts);
    EXPECT_TRUE(ReleaseIfsOfLevel(kZedizozCardLevel));
    // The file data outlives its release as an object, so it can still be asked, but its contents
    // are unloaded.
    EXPECT_FALSE(loaded->IsLoaded());
}

// Uses the built game data, since the plates come from the real start-up packages and not from
// pictures that the test writes.
class LevelPlates : public Pictures {
protected:
    LevelPlates() : Pictures(test::Sandbox::Data::Built) {}
};

TEST_F(LevelPlates, ExistForEveryDifficultyThatAStyleHas) {
    using enum LevelDisplayStyle;
    qz2d::LoadLanguagePacks(platform::RegionCode::A);
    ASSERT_TRUE(GraphicUtility::LoadIfsOfLevel(qz2d::kIfsGroupStartUp));
    Resize(144, 144);
    const QZ2D::CLayerBase* layer = Show({test::Named("plate")});
    const auto picture = [&](int level) {
        SetLevelDigits(layer, "plate", Select, DifficultyKind::Kastro, level);
        return Render();
    };
    // Levels are held between 0 and 99, the two digits that a plate has. The third check makes
    // sure that the plates do differ by level, and by the order of the digits, as otherwise the
    // first two would prove nothing.
    EXPECT_EQ(picture(123), picture(99));
    EXPECT_EQ(picture(-4), picture(0));
    EXPECT_NE(picture(12), picture(21));

    const gfx::Image before = Render();
    // A style without a plate for the difficulty returns false and leaves the clip as it was,
    // which the comparison of the two renders confirms.
    EXPECT_FALSE(SetLevelDigits(layer, "plate", Small, DifficultyKind::Novice, 1));
    EXPECT_FALSE(SetLevelDigits(layer, "plate", ZudaRozud, DifficultyKind::Orvelle, 1));
    EXPECT_EQ(Render(), before);

    for (const LevelDisplayStyle style : {ZudaRozud, Panel, Select})
        for (int kind = 0; kind <= static_cast<int>(DifficultyKind::Kastro); ++kind)
            SetLevelDigits(layer, "plate", style, static_cast<DifficultyKind>(kind), 10 + kind);
    // Combinations that a style lacks are among those tried above. They have to be refused before
    // a picture is looked up, or they would be reported as missing here.
    EXPECT_EQ(zel::MissingReports(), std::vector<std::string>{});
}

TEST_F(Pictures, OnlyListedMusicsWithTheirPictureShowItForAText) {
    LoadThumbnails({"2037_title"});
    QZ2D::CLayerBase* layer = Show({test::Named("title")});
    // The clip starts hidden, so the title's picture appears in the render only if showing it also
    // makes the clip visible.
    layer->SetClipVisible("title", false);
    // The loaded package holds just the title's picture for this music, so the artist's call
    // returns false and the text it would replace can stay.
    EXPECT_FALSE(ShowSpecialArtistImage(2037, layer, "title"));
    EXPECT_FALSE(ShowSpecialEffectorImage(2037, layer, "none")) << "there is no picture of it";
    EXPECT_TRUE(ShowSpecialTitleImage(2037, layer, "title"));
    EXPECT_EQ(Render().At(0, 0), kThumbnail);
    EXPECT_EQ(zel::MissingReports(), std::vector<std::string>{});
}

}  // namespace
