/*
 * Drives simulated cameras through opening, silence and unplugging, and checks how their samples
 * reach a texture. The first tests use the capture and the camera device directly; the later ones
 * put a CameraTexture behind them and call its Update once a frame, as decoding spreads over
 * several updates. Where exact sample times matter, ScriptedCapture stands in for the device and
 * hands out whatever sample and time the test has set. The switches that silence or unplug cameras
 * are shared by the whole process, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include "host/gfx/capture.h"
#include "host/gfx/storage.h"
#include "playvideo/camera/camera_device.h"
#include "playvideo/camera/camera_texture.h"
#include "tests/support/holding_preload_queue.h"
#include "tests/support/layer_stage.h"

using enum media::PictureProperty;
using media::PropertySetting;

namespace {

constexpr std::uint32_t kCamera30Hz = 0x288C0002;
constexpr std::uint32_t kCamera60Hz = 0x05A39230;

class Camera : public test::LayerStage {
protected:
    // Runs even when an ASSERT has left a test early, so a silenced or unplugged camera does not
    // carry over to the next one.
    ~Camera() override {
        media::SilenceCameras(false);
        media::UnplugCameras(false);
    }
    zel::SteppedClock m_clock;
};

TEST_F(Camera, MatchesTheRateAndNoticesSilenceAfterASecond) {
    MfMp4::VideoCaptureImpl capture;
    // The two failures differ: -1 when no such camera is found, -3 when the camera is there but
    // has no format at this rate.
    EXPECT_EQ(capture.Open("vid_0000", {}), -1);
    EXPECT_EQ(capture.Open("vid_288c", {media::kFourCcMjpg, 1280, 720, 25, 1}), -3);
    // A rate of 0/0 leaves the choice to the camera, which settles on 2997. Asking for 30000/1000
    // finds the mode listed as 30, so rates are compared as fractions and not by numerator.
    ASSERT_EQ(capture.SetFormat({media::kFourCcMjpg, 1280, 720, 0, 0}), 0);
    EXPECT_EQ(capture.GetCurrentFormat().frameRateNumerator, 2997u);
    ASSERT_EQ(capture.SetFormat({media::kFourCcMjpg, 1280, 720, 30000, 1000}), 0);
    EXPECT_EQ(capture.GetCurrentFormat().frameRateNumerator, 30u);

    ASSERT_EQ(capture.Start(), 0);
    media::SilenceCameras(true);
    // Silence counts from one full second: at 999 ms the camera still runs, at 1000 it does not.
    zel_thread_sleep(999);
    EXPECT_TRUE(capture.IsRunning());
    zel_thread_sleep(1);
    EXPECT_FALSE(capture.IsRunning());
    const std::int64_t start = zel_time_tick_msec();
    EXPECT_EQ(capture.Start(), Video::kErrorFail);
    // Start waits for a first sample, so on a silent camera it blocks the caller for the full
    // second before it fails.
    EXPECT_EQ(zel_time_tick_msec() - start, 1000);
    media::SilenceCameras(false);
    EXPECT_EQ(capture.Start(), 0);
}

TEST_F(Camera, FitsPropertiesToTheirRangesAndRecoversFromUnplugging) {
    EXPECT_FALSE(IO::CRgbCameraDevice(1).Boot());
    IO::CRgbCameraDevice camera(kCamera60Hz);
    ASSERT_TRUE(camera.Boot());
    camera.SetProperties({{Contrast, {999, true}}, {WhiteBalance, {3019}}, {ColorEnable, {0}}});
    // 999 is clamped to the upper limit, 64, and 3019 is brought down to 3010, a value on the
    // property's step. ColorEnable does not take its setting and reads back as nothing.
    EXPECT_EQ(camera.GetProperty(Contrast), PropertySetting{64});
    EXPECT_EQ(camera.GetProperty(WhiteBalance), PropertySetting{3010});
    EXPECT_EQ(camera.GetProperty(ColorEnable), std::nullopt);
    camera.ResetToDefaults();
    EXPECT_EQ(camera.GetSettings(), IO::FindCameraModel(kCamera60Hz).defaults);
    // A step of 0 means no stepping: 7 lies within 0 to 9 and stays, and rounding must not divide
    // by the step.
    EXPECT_EQ((IO::SupportedCameraProperty{Gain, "", 0, 9, /*step=*/0, false, {}}).Fit({7}).value, 7);

    media::UnplugCameras(true);
    zel_thread_sleep(50);
    EXPECT_FALSE(camera.Boot());
    // The failed Boot also clears the settings, so values of the lost camera are not reported. The
    // same object can open the camera again once it is back.
    EXPECT_TRUE(camera.GetSettings().empty());
    media::UnplugCameras(false);
    EXPECT_TRUE(camera.Open());
}

TEST_F(Camera, ShowsAMovingPictureThatFollowsItsProperties) {
    IO::CRgbCameraDevice camera(kCamera30Hz);
    ASSERT_TRUE(camera.Boot());
    CameraTexture texture(camera.GetCapture());
    // Ten frames of 16 ms give the camera time to deliver new samples before the texture is read
    // back.
    const auto watch = [&] {
        for (int frame = 0; frame < 10; ++frame) {
            texture.Update();
            zel_thread_sleep(16);
        }
        return m_device->ReadBack(texture.GetTexture()->GetSurface());
    };
    const gfx::Image first = watch();
    EXPECT_FALSE(watch() == first);
    camera.SetProperty(Brightness, {-60});
    // The margin of 40 in the lowest colour byte is wider than a chance difference between two
    // poses, so it shows that the brightness took effect.
    EXPECT_LT((watch().At(50, 50) & 0xFF) + 40, first.At(50, 50) & 0xFF);
    EXPECT_FALSE(m_log.Contains("detected"));
}

// While the screens are drawn, the work ahead of the camera's page makes the next camera's texture and hands it to the
// device's loader, so that the frame which opens the page and draws it at once does not give it its storage; the next
// camera takes it, once. Without drawing none is made.
TEST_F(Camera, TheNextCameraTakesTheTextureMadeAheadForTheLoaderOnce) {
    for (const bool drawing : {true, false}) {
        test::HoldingPreloadQueue queue;
        // The queue is a local of this pass, and the loader keeps a bare pointer to it; the
        // pointer has to be cleared before the pass ends.
        gfx::SetPreloadQueue(&queue);
        gfx::SetScreenDrawing(drawing);
        CameraTexture::PrepareSurfaces();
        ASSERT_EQ(queue.held.size(), drawing ? 1u : 0u) << drawing;
        const CameraTexture first(nullptr);
        const CameraTexture second(nullptr);
        if (drawing) {
            // The first texture takes the prepared one over; the second finds nothing left and
            // makes its own.
            EXPECT_EQ(first.GetTexture()->GetTexture(), queue.held.front());
            EXPECT_NE(second.GetTexture()->GetTexture(), queue.held.front());
            // With room made for its first frame's rows.
            EXPECT_EQ(queue.held.front()->GetStorage().levelRoom.size(), std::size_t{1280} * 720 * sizeof(gfx::Color));
        }
        // Without this, whatever was prepared could be taken up by a later test.
        CameraTexture::DropPreparedSurfaces();
        gfx::SetPreloadQueue(nullptr);
    }
    // The last pass switched drawing off, so it is turned on again for the tests that follow.
    gfx::SetScreenDrawing(true);
}

// Reports itself as running and returns its two public members as they are, so a test moves time
// and samples by plain assignment.
struct ScriptedCapture final : MfMp4::VideoCaptureDevice {
    bool IsRunning() const override { return true; }
    Status GetStatus() const override { return {}; }
    MfMp4::SamplePtr GetLatestSample() const override { return sample; }
    media::Time GetSystemTime() const override { return now; }

    std::shared_ptr<media::Packet> sample;
    media::Time now = 0;
};

TEST_F(Camera, CountsLateAndDroppedFrames) {
    // With no capture there is no sample to measure, and the latency is this fixed value.
    EXPECT_EQ(CameraTexture(nullptr).GetLatency(), -99999.0);
    IO::CRgbCameraDevice camera(kCamera30Hz);
    ASSERT_TRUE(camera.Boot());
    const auto capture = std::make_shared<ScriptedCapture>();
    // A real packet supplies bytes that decode; the loop then changes nothing but its time.
    capture->sample = std::make_shared<media::Packet>(*camera.GetCapture()->GetLatestSample());
    CameraTexture texture(capture);
    // At about 33 ms a frame, a gap of 50 ms loses none and one of 60 loses one. An age of 399 ms
    // is still in time and 400 is late. Both counters add up over the run.
    const struct {
        int time, age;
        unsigned dropped, late;
    } frames[] = {{1000, 0, 0, 0}, {1050, 399, 0, 0}, {1110, 0, 1, 0}, {1120, 400, 1, 1}};
    for (const auto& frame : frames) {
        capture->sample->time = frame.time * media::kMillisecond;
        capture->now = (frame.time + frame.age) * media::kMillisecond;
        // Several updates see the same sample, and it must count once: 12 updates end with 4
        // decoded frames.
        for (int i = 0; i < 3; ++i) {
            texture.Update();
            zel_thread_sleep(5);
        }
        EXPECT_EQ(texture.GetCounters().droppedFrames, frame.dropped);
        EXPECT_EQ(texture.GetCounters().frameDelays, frame.late);
        // Latency is negative for a picture older than the clock: an age of 399 ms reads as -399.
        EXPECT_EQ(texture.GetLatency(), -frame.age);
    }
    EXPECT_EQ(texture.GetCounters().decodedFrames, 4u);
}

// The test picture holds each pose for several of the camera's frames: a sample that brings the picture the texture
// already shows is counted as decoded and leaves the texture unwritten; one with another picture writes it.
TEST_F(Camera, ASampleWithThePictureAlreadyShownLeavesTheTextureUnwritten) {
    IO::CRgbCameraDevice camera(kCamera30Hz);
    ASSERT_TRUE(camera.Boot());
    const media::Packet picture = *camera.GetCapture()->GetLatestSample();
    const auto capture = std::make_shared<ScriptedCapture>();
    CameraTexture texture(capture);
    const qz2d::VemTexturePtr& target = texture.GetTexture();
    // Sets a new sample and updates until one more frame is counted, giving up after 100 tries,
    // then returns how often the texture has been written. Comparing two results shows whether the
    // sample in between was written.
    const auto show = [&](const media::Packet& bytes, int time) {
        capture->sample = std::make_shared<media::Packet>(bytes);
        capture->sample->time = capture->now = time * media::kMillisecond;
        const std::uint32_t decoded = texture.GetCounters().decodedFrames;
        for (int i = 0; i < 100 && texture.GetCounters().decodedFrames == decoded; ++i) {
            texture.Update();
            zel_thread_sleep(5);
        }
        EXPECT_EQ(texture.GetCounters().decodedFrames, decoded + 1) << time;
        return target->GetTexture()->WriteCount();
    };
    const std::uint64_t first = show(picture, 1000);
    const gfx::Image shown = m_device->ReadBack(target->GetSurface());
    EXPECT_EQ(show(picture, 1033), first);
    EXPECT_EQ(show(picture, 1066), first);
    EXPECT_TRUE(m_device->ReadBack(target->GetSurface()) == shown);

    camera.SetProperty(Brightness, {-60});
    // Time for the camera to produce a picture with the new brightness; the check below stops the
    // test if it has not.
    zel_thread_sleep(100);
    const media::Packet darker = *camera.GetCapture()->GetLatestSample();
    ASSERT_NE(darker.bytes, picture.bytes);
    const std::uint64_t second = show(darker, 1100);
    EXPECT_GT(second, first);
    EXPECT_FALSE(m_device->ReadBack(target->GetSurface()) == shown);
    EXPECT_EQ(show(darker, 1133), second);
    // The first picture again is written again, though the texture showed it two samples before.
    EXPECT_GT(show(picture, 1166), second);
    EXPECT_TRUE(m_device->ReadBack(target->GetSurface()) == shown);
    EXPECT_FALSE(m_log.Contains("detected"));
}

}  // namespace
