/*
 * Feeds samples and callbacks straight into the input library, with no board behind it, and checks
 * what comes out. Samples fired by a device reach the raw and the processed history when Update
 * runs, one entry for each millisecond. The other tests cover the callback list, the bounded
 * output queue and the stamping of samples by the device itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/zel/time.h"
#include "qzio/api/quillmarrow_input.h"
#include "qzio/hal.h"
#include "qzio/nativedevices/shared_devices.h"

namespace {

using namespace std::chrono_literals;
using qzio::Sample;
using testing::ElementsAre;

// The first round gives "acd": 1 removes itself and 2 before 2 has had its turn, and 4, added by
// 3, still runs in the same round. The second gives "cd".
TEST(EventCallback, LetsSubscribersComeAndGoWhileItFires) {
    qzio::EventCallbackImpl<int> source;
    int sender = 0;
    std::string calls;
    source.Invoke(sender);
    source.Register(1, [&](int&) {
        source.Unregister(1);
        source.Unregister(2);
        source.Unregister(99);
        // The callback goes on using its captures after removing itself, so it must stay alive
        // until it returns.
        calls += 'a';
    });
    source.Register(2, [&](int&) { calls += 'b'; });
    source.Register(3, [&](int&) {
        calls += 'c';
        if (calls.size() == 2)
            source.Register(4, [&](int&) { calls += 'd'; });
    });
    source.Invoke(sender);
    source.Invoke(sender);
    EXPECT_EQ(calls, "acdcd");
}

TEST(OutputQueue, DropsWhatComesAfter256) {
    qzio::api::OutputQueue<std::vector<int>> queue;
    for (int i = 0; i < 257; ++i)
        EXPECT_EQ(queue.Post([i](std::vector<int>& ran) { ran.push_back(i); }), i < 256);
    std::vector<int> ran;
    queue.Drain(ran);
    // A second drain must find the queue empty, or the count below would be 512.
    queue.Drain(ran);
    EXPECT_EQ(ran.size(), 256U);
    EXPECT_TRUE(std::ranges::is_sorted(ran));
}

class InputHistory : public testing::Test {
protected:
    struct Device : qzio::hal::IQuillmarrowInput {
        using IQuillmarrowInput::FireInput;
    };

    void RunFrame(const std::vector<Sample>& samples) {
        m_device.FireInput(samples);
        m_input->Update();
    }

    static int CountPressed(const qzio::api::SampleHistory& history, qzio::Button button) {
        return static_cast<int>(
            std::ranges::count_if(history.ring, [=](const Sample& s) { return s.IsPressed(button); }));
    }

    // The order of these members matters: the input is created from the device's address, and the
    // two references point into the input.
    Device m_device;
    std::shared_ptr<qzio::api::QuillmarrowInput> m_input = qzio::api::QuillmarrowInput::Create(&m_device);
    const qzio::api::SampleHistory& m_raw = m_input->GetRawHistory();
    const qzio::api::SampleHistory& m_processed = m_input->GetProcessedHistory();
};

// The first button is down at 100 and up at 101, so the raw history has it for one millisecond and
// the processed one for 20, from 100 to 119. The second is down from 100 until 130, already longer
// than that, and keeps its 30.
TEST_F(InputHistory, StretchesAShortPressToTwentyMilliseconds) {
    RunFrame({{100, {}, 0b110}, {101, {}, 0b100}});
    EXPECT_EQ(m_processed.Held(qzio::Button::BtA).Frames(), 1U);
    EXPECT_EQ(m_raw.Held(qzio::Button::BtA).Frames(), 0U);
    RunFrame({});
    EXPECT_EQ(m_processed.Held(qzio::Button::BtA).Frames(), 2U);
    RunFrame({{130, {}, 0}, {200, {}, 0}});

    EXPECT_EQ(CountPressed(m_raw, qzio::Button::BtA), 1);
    EXPECT_EQ(CountPressed(m_processed, qzio::Button::BtA), 20);
    EXPECT_EQ(CountPressed(m_processed, qzio::Button::BtB), 30);
    EXPECT_EQ(m_processed.end, 201U);
}

TEST_F(InputHistory, HoldsASampleUntilTheNextAndSkipsALongPause) {
    RunFrame({{10, {1, 0}}, {14, {2, 0}}});
    EXPECT_EQ(m_raw.At(13).knob[0], 1);
    EXPECT_EQ(m_raw.At(13).time, 13U);

    RunFrame({{20, {3, 0}}, {5000, {65535, 0}}});
    // The ring reaches back 1023 milliseconds from the newest sample, so after the long pause this
    // is the oldest entry that can be asked for.
    EXPECT_EQ(m_processed.At(5000 - 1023).time, 5000U - 1023);
    // The processed knob still reads 2, although the sample at 20 said 3. The delta starts from
    // that 2 and goes down through zero to 65535, hence -3.
    EXPECT_EQ(m_processed.At(4999).knob[0], 2);
    EXPECT_EQ(m_processed.knob[0].Delta(), -3);
}

TEST(SampleStamps, StayWithinTheirWindowAndRise) {
    const zel::SteppedClock clock;
    qzio::native::QuillmarrowInputImpl device(2);
    std::vector<std::uint64_t> times;
    device.GetInputCallback().Register(1, [&](auto&, const qzio::GameInputRecord& samples) {
        for (const Sample& sample : samples)
            times.push_back(sample.time);
    });
    zel::SleepFor(100ms);
    device.Report(std::vector<Sample>(2));
    // Of these the older two would be stamped after they can have been taken.
    device.Report(std::vector<Sample>(5));
    // Two stamps come from the first report and three from the second, 2 ms apart and none later
    // than the clock's 100.
    EXPECT_THAT(times, ElementsAre(92, 94, 96, 98, 100));
}

}  // namespace
