/*
 * Plays small made movies through both video presenters on a stepped clock, and tells frames apart
 * by reading back one pixel. A test puts a file in the sandbox with Open, starts it with Play,
 * then lets PixelAfter or FrameAfter sleep, update the player and read its surface. Time adds up
 * over those sleeps, so each expectation depends on the sleeps before it. Further tests cover the
 * thread that destroys a presenter, the bounded queue's two overflow policies, and the library
 * that writes frames into a texture of its caller's.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/worker_pool.h"
#include "playvideo/library/video_library.h"
#include "playvideo/player/bounded_queue.h"
#include "playvideo/player/video_player.h"
#include "tests/support/layer_stage.h"
#include "tests/support/made_movie.h"

using namespace Video;

namespace {

constexpr int kFrames = 12;
// An int, so a fraction of a millisecond is dropped; the tests check near the middle of a frame,
// where the small drift does not matter.
constexpr int kFrameMs = 1000 / test::kMovieRate;

// One way to make a player, and the white that its colour conversion gives for the movie's first
// frame.
struct Path {
    decltype(&CreateMfVideoPlayer) create;
    gfx::Color white;
};

class Player : public test::LayerStage, public testing::WithParamInterface<Path> {
protected:
    // Leaves m_player null if the player cannot be made. The new player is made before the
    // assignment lets go of the old one, so a test that needs the old one gone first resets it.
    void Open(const std::string& file) {
        m_sandbox.Put("/movie.mp4", file);
        m_player = GetParam().create("/movie.mp4");
    }
    // The player goes first, while the stage that it draws on still stands.
    void TearDown() override {
        m_player.reset();
        LayerStage::TearDown();
    }
    // Updates once however long the sleep was, so frames that fell due in between are not seen.
    gfx::Color PixelAfter(int milliseconds) {
        zel_thread_sleep(milliseconds);
        return m_device->ReadBack(m_player->Update()->GetSurface()).At(0, 0);
    }
    int FrameAfter(int milliseconds) { return test::FrameOf(PixelAfter(milliseconds)); }
    bool IsEnded() const { return m_player->GetPresenter().IsEnded(); }

    zel::SteppedClock m_clock;
    std::unique_ptr<VideoPlayer> m_player;
};

TEST_P(Player, ShowsEveryFrameToTheLastAndThenLoops) {
    Open(test::MakeMovie(kFrames));
    EXPECT_EQ(m_player->GetDuration(), kFrames * test::kMovieFrame);
    EXPECT_EQ(PixelAfter(100), gfx::kBlack);
    m_player->Play(PlayMode::Once);
    // Half a frame in, so that the whole-frame steps below land in the middle of frames 1 to 11.
    EXPECT_EQ(PixelAfter(kFrameMs / 2), GetParam().white);
    for (int frame = 1; frame < kFrames; ++frame) {
        EXPECT_FALSE(IsEnded());
        EXPECT_EQ(FrameAfter(kFrameMs), frame);
    }
    // At twelve and a half frames the movie is over, and its last picture stays.
    EXPECT_EQ(FrameAfter(kFrameMs), kFrames - 1);
    EXPECT_TRUE(IsEnded());

    // Each update comes three frames after the last, and shows only the newest.
    m_player->Play(PlayMode::Loop);
    EXPECT_EQ(FrameAfter(kFrameMs / 2), 0);
    // With twelve frames, step 12 shows frame 0 again and step 15 frame 3.
    for (int frame = 3; frame < 3 * kFrames; frame += 3)
        EXPECT_EQ(FrameAfter(3 * kFrameMs), frame % kFrames);
    EXPECT_FALSE(IsEnded());
}

TEST_P(Player, TellsWhetherAnUpdateChangedThePicture) {
    Open(test::MakeMovie(2));
    // HasNewPicture speaks of the latest update, so PixelAfter is called for its update and the
    // pixel is dropped.
    const auto changedAfter = [&](int milliseconds) {
        PixelAfter(milliseconds);
        return m_player->HasNewPicture();
    };
    EXPECT_TRUE(changedAfter(0)) << "painted black";
    EXPECT_FALSE(changedAfter(0));
    m_player->Play(PlayMode::Once);
    EXPECT_TRUE(changedAfter(kFrameMs / 2));
    EXPECT_FALSE(changedAfter(0)) << "within the same frame";
    EXPECT_TRUE(changedAfter(kFrameMs));
    EXPECT_FALSE(changedAfter(2 * kFrameMs)) << "past the end";
}

TEST_P(Player, LoopsAMovieThatWasDecodedToItsEndBeforeItPlayed) {
    Open(test::MakeMovie(2));
    // Lets the decoder reach the end of the two frames before it is told to loop.
    zel_thread_sleep(100);
    m_player->Play(PlayMode::Loop);
    // No update here: the first one comes at one and a half frames and shows frame 1.
    zel_thread_sleep(kFrameMs / 2);
    for (int frame = 1; frame < 6; ++frame)
        EXPECT_EQ(FrameAfter(kFrameMs), frame % 2);
}

TEST_P(Player, EndsABrokenMovieWithALogLine) {
    const std::size_t linesAtStart = m_log.Lines().size();
    // A file that is absent gives no player and no log line, unlike the broken files below, which
    // give a player that has ended.
    EXPECT_EQ(GetParam().create("/absent.mp4"), nullptr);
    EXPECT_EQ(m_log.Lines().size(), linesAtStart);
    const std::string movie = test::MakeMovie(kFrames);
    // Its pictures are said to begin 20 bytes before the end of the file.
    std::string cutShort = movie;
    // The box's name, its version and flags, and its entry count take four bytes each, so the
    // first big-endian offset starts 12 bytes on. Only its low two bytes are written: 4980 would
    // become 0x13 and 0x74.
    const std::size_t offset = cutShort.find("stco") + 12;
    cutShort[offset + 2] = static_cast<char>((movie.size() - 20) >> 8);
    cutShort[offset + 3] = static_cast<char>(movie.size() - 20);
    for (const std::string& file :
         {std::string(), std::string(5000, 'x'), movie.substr(0, movie.size() / 2), cutShort}) {
        const auto linesBefore = m_log.Count("movie");
        Open(file);
        m_player->Play(PlayMode::Loop);
        EXPECT_EQ(PixelAfter(200), gfx::kBlack);
        EXPECT_TRUE(IsEnded());
        EXPECT_GT(m_log.Count("movie"), linesBefore);
    }
}

// A movie damaged anywhere, in its header's boxes or in its pictures, plays what it can and ends: one whose last
// frames' times in its header are garbled to long past its end, with one log line, by the end of its length.
TEST_P(Player, EndsAMovieGarbledInItsHeaderOrItsPictures) {
    // Bounds the loops, so that a movie that does not end fails the test instead of hanging it.
    constexpr int kMostFrames = 200;
    const std::string movie = test::MakeMovie(kFrames);
    {
        // The last two entries of the composition offsets, which give frames' showing times after their decoding.
        std::string lastFrameLate = movie;
        // A box starts with its four-byte size, just before its name.
        const std::size_t offsets = movie.find("ctts") - 4;
        const auto size = static_cast<std::size_t>(static_cast<unsigned char>(movie[offsets + 2]) << 8 |
                                                   static_cast<unsigned char>(movie[offsets + 3]));
        // An entry is a count and an offset of four bytes each, so the last two offsets start 4
        // and 12 bytes before the box's end. A top byte of 1 adds 16777216 time units.
        lastFrameLate[offsets + size - 4] = lastFrameLate[offsets + size - 12] = 1;
        Open(lastFrameLate);
        m_player->Play(PlayMode::Once);
        int frames = 0;
        for (; !IsEnded() && frames < kMostFrames; ++frames)
            PixelAfter(kFrameMs);
        EXPECT_LE(frames, kFrames + 2);
        EXPECT_EQ(m_log.Count("timed past its end"), 1);
        m_player.reset();
    }

    // Its header's boxes follow its pictures.
    const std::size_t pictures = movie.find("mdat") + 4;
    const std::size_t header = movie.find("moov") - 4;
    // The span of the pictures is an unsigned difference, which would wrap if the header came
    // first.
    ASSERT_LT(pictures, header);
    // A fixed seed gives the same damage on every run.
    std::minstd_rand random(5);
    for (int round = 0; round < 8; ++round) {
        std::string garbled = movie;
        const bool inHeader = round % 2 == 0;
        const std::size_t from = inHeader ? header : pictures;
        const std::size_t span = inHeader ? movie.size() - header : header - pictures;
        // From 1 byte in round 0 to 15 in round 7.
        for (int n = 0; n < 1 + round * 2; ++n)
            garbled[from + random() % span] = static_cast<char>(random());
        Open(garbled);
        if (!m_player)
            continue;
        m_player->Play(PlayMode::Once);
        int frames = 0;
        while (!IsEnded() && frames < kMostFrames) {
            PixelAfter(kFrameMs);
            ++frames;
        }
        EXPECT_TRUE(IsEnded()) << "round " << round;
        m_player.reset();
    }
}

TEST_P(Player, ConvertsAMovieInTheColoursThatItsHeaderNames) {
    // The hardware path knows only BT.709; the other reads the colour standard from the movie.
    const std::vector<bool> bt601Movies =
        GetParam().create == CreateMfVideoPlayer ? std::vector<bool>{false, true} : std::vector<bool>{false};
    constexpr gfx::Color kTeal = 0xFF20A0C0;
    // For the teal, shifts 16, 8 and 0 give 0x20, 0xA0 and 0xC0; alpha is not compared.
    const auto channel = [](gfx::Color colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); };
    for (const bool bt601 : bt601Movies) {
        Open(test::MakeMovie(kFrames, {64, 48}, kTeal, bt601));
        m_player->Play(PlayMode::Once);
        const gfx::Color shown = PixelAfter(kFrameMs / 2);
        for (const int shift : {0, 8, 16})
            EXPECT_NEAR(channel(shown, shift), channel(kTeal, shift), 6) << bt601 << ' ' << std::hex << shown;
        m_player.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(BothPresenters, Player,
                         testing::Values(Path{CreateMfVideoPlayer, 0xFFFDFDFD},
                                         Path{CreateNvidiaVideoPlayer, gfx::kWhite}));

/// Plays nothing, and tells the thread that lets go of it.
class NoMovie final : public IVideoFramePresenter {
public:
    explicit NoMovie(std::function<void()> destroyed) : m_destroyed(std::move(destroyed)) {}
    ~NoMovie() override { m_destroyed(); }
    bool IsReady() const override { return false; }
    const media::VideoInfo& GetVideoInfo() const override { return m_info; }
    media::Time GetDuration() const override { return 0; }
    void Start(bool) override {}
    std::optional<VideoFrame> Update(media::Time) override { return std::nullopt; }
    bool IsEnded() const override { return true; }

private:
    std::function<void()> m_destroyed;
    media::VideoInfo m_info;
};

class PlayerGoing : public test::LayerStage {};

// The presenter holds its decoder's thread and the textures of its frames ahead: the background worker lets go of them
// as the player goes, and not the thread that drops the player.
TEST_F(PlayerGoing, LetsGoOfItsPresenterOnTheBackgroundWorker) {
    // A default id names no thread, so it also shows below whether the presenter was destroyed at
    // all.
    std::thread::id destroyedOn;
    auto player =
        std::make_unique<VideoPlayer>(std::make_unique<NoMovie>([&] { destroyedOn = std::this_thread::get_id(); }));
    player.reset();
    // Without the wait, destroyedOn could be read before the worker has written it.
    GetBackgroundWorkerPool().WaitUntilIdle();
    EXPECT_NE(destroyedOn, std::thread::id());
    EXPECT_NE(destroyedOn, std::this_thread::get_id());
}

TEST(BoundedQueue, FollowsItsPolicyAndStopsAtTheEndMarker) {
    BoundedQueue<int> rejecting(1, OverflowPolicy::Reject), dropping(1, OverflowPolicy::DropOldest);
    // Item 2 finds both queues full: one refuses it and keeps 1, the other gives up 1 for it.
    for (const int item : {1, 2}) {
        EXPECT_EQ(rejecting.Push(item), item == 1);
        EXPECT_TRUE(dropping.Push(item));
    }
    // The end marker goes into a full queue without pushing out item 2.
    dropping.PushEnd();
    EXPECT_EQ(rejecting.Pop(), 1);
    EXPECT_EQ(dropping.Pop(), 2);
    EXPECT_EQ(dropping.Pop(), std::nullopt);
    EXPECT_FALSE(dropping.Push(3));
}

TEST(VideoLibrary, PlaysPausesAndSeeksIntoTheCallersTexture) {
    const test::Sandbox sandbox;
    const test::LogCapture log;
    const zel::SteppedClock clock;
    sandbox.Put("/movie.mp4", test::MakeMovie(kFrames));
    CVideoLibraryImpl library;
    gfx::TexturePtr texture = gfx::Texture::Create({8, 8, gfx::Format::X8R8G8B8, gfx::Usage::Dynamic});
    // Reads the last of the eight rows, so a picture that fills only the upper part is noticed.
    const auto frameAfter = [&](int milliseconds) {
        zel_thread_sleep(milliseconds);
        return test::FrameOf(*texture->Lock().Row<gfx::Color>(7));
    };
    EXPECT_EQ(library.Open(&texture, "/absent.mp4"), kErrorFail);
    EXPECT_TRUE(log.Contains("Failed to open file"));
    EXPECT_EQ(library.Play(), kErrorUnexpected);

    ASSERT_EQ(library.Open(&texture, "/movie.mp4"), kOk);
    EXPECT_EQ(library.GetFrameRate(), test::kMovieRate);
    EXPECT_EQ(frameAfter(100), 0);
    // A seek shows its frame without Play.
    library.Seek(5 * kFrameMs);
    EXPECT_EQ(frameAfter(100), 5);
    EXPECT_EQ(library.GetPosition(), 5 * kFrameMs);
    library.Play();
    // Ninety milliseconds carry playback from frame 5 into frame 7.
    EXPECT_EQ(frameAfter(90), 7);
    library.Seek(kFrameMs);
    EXPECT_EQ(frameAfter(50), 2);
    EXPECT_EQ(frameAfter(1000), kFrames - 1);
    EXPECT_TRUE(library.IsEnded());
    // Stop goes back to the first frame and clears the end.
    library.Stop();
    EXPECT_EQ(frameAfter(100), 0);
    EXPECT_FALSE(library.IsEnded());
}

}  // namespace
