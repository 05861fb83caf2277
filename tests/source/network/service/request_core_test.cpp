/*
 * Runs the queue of service requests frame by frame against a test service and counts the sends
 * that reach it. A request is enqueued directly, by a library call or by the updater, and each
 * frame moves the queue on; faults set on the cabinet decide how the service answers. Sends counts
 * on through a whole test, so the tests compare either totals or differences from an earlier
 * count.
 */
#include "gamedata/data_table.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/service/common_game_data.h"
#include "network/service/cabinet_requests.h"
#include "network/service/library_calls.h"
#include "network/service/server_log_queue.h"
#include "platform/config.h"
#include "platform/frame_pacer.h"
#include "platform/text/sjis.h"
#include "tests/support/service_client_fixture.h"

namespace {

using namespace std::chrono_literals;
using cabinet::Fault;
using Sample = COrbServGameSample;

class RequestCore : public test::ServiceClientTest {
protected:
    static Sample& GetSample() { return network::GetServiceRequest<Sample>(); }
    void RunUpdater() {
        while (!updater.IsIdle())
            Frame();
    }
};

// Both requests are queued before the first frame. The sample goes out on the third, and the log
// stays unsent until the sample is done, which shows that calls do not overlap.
TEST_F(RequestCore, SendsOnTheThirdUpdateAndOneCallAtATime) {
    GetSample().Enqueue();
    OrbinetSetRequestGameDebugLog("debug", "second");
    Frame();
    Frame();
    EXPECT_EQ(Sends("sample"), 0);
    Frame();
    EXPECT_EQ(Sends("sample"), 1);
    FramesFor<Sample>();
    EXPECT_EQ(Sends("log"), 0);
    EXPECT_EQ(GetSample().reply, "embedded 1.0");
    EXPECT_TRUE(Succeeds<COrbServGameDebugLog>(true));
}

// The sample and methods 1 to 30 fill the queue with 31 requests, so the next is refused. A
// refused duplicate also shows as a failure in the request object, which both enqueues share.
TEST_F(RequestCore, RefusesADuplicateAndTheThirtySecondRequest) {
    EXPECT_TRUE(GetSample().Enqueue());
    EXPECT_FALSE(GetSample().Enqueue());
    EXPECT_TRUE(GetSample().HasFailed());
    for (std::uint32_t number = 1; number < 31; ++number)
        EXPECT_TRUE(EnqueueServiceRequest(static_cast<network::ServiceMethod>(number)));
    EXPECT_FALSE(EnqueueServiceRequest(network::ServiceMethod::SaveRuvoLink));
}

TEST_F(RequestCore, SucceedsOnTheThirdSendAfterTwoPauses) {
    // The frames of an undisturbed call, taken first as the measure for the retried one.
    const int plain = (GetSample().Enqueue(), FramesFor<Sample>());
    cabinet::SetFault(Fault::ServiceBusy, true);
    GetSample().Enqueue();
    int frames = 0;
    for (; Sends("sample") < 3; ++frames)
        Frame();
    // The fault is lifted once the third send is counted and before its result is taken, so this
    // attempt succeeds.
    cabinet::ClearFaults();
    // Each retry takes its pause, a send and a poll.
    EXPECT_EQ(frames + FramesFor<Sample>(), plain + 2 * (302 + 2));
    EXPECT_TRUE(GetSample().HasSucceeded());
}

// The pause before a retry is 300 refreshes of the display, 5 s at 60 Hz, however few frames come in them, give or take
// the frames of the reply, of the pause's end and of the send: frames of 250 ms once paused for 75 s.
TEST_F(RequestCore, PausesAsLongBeforeARetryHoweverSlowlyTheFramesCome) {
    const zel::Duration refresh = GetDisplayRefreshRate().Period();
    cabinet::SetFault(Fault::ServiceBusy, true);
    for (const int frameMs : {17, 100, 250}) {
        const zel::Duration frame = std::chrono::milliseconds(frameMs);
        // The queue is updated directly, not through Frame, because the length of a frame is what
        // varies here.
        const auto slowFrame = [&] {
            UpdateServiceRequests();
            zel::SleepFor(frame);
        };
        // The limit of 1000 frames ends the loop when no further send comes, and the time check
        // then reports it.
        const auto untilSends = [&](int sends) {
            for (int frames = 0; Sends("sample") < sends && frames < 1000; ++frames)
                slowFrame();
            return zel::Now();
        };
        const int before = Sends("sample");
        GetSample().Enqueue();
        const zel::Duration first = untilSends(before + 1);
        const zel::Duration paused = untilSends(before + 2) - first;
        // At 60 Hz the bounds are 5 s and about 5.03 s plus four frames, so with frames of 250 ms
        // the pause may last about 6.03 s.
        EXPECT_GT(paused, 300 * refresh) << frameMs;
        EXPECT_LT(paused, 302 * refresh + 4 * frame) << frameMs;
        while (GetSample().IsPending())
            slowFrame();
    }
}

TEST_F(RequestCore, FailsByTheClassOfTheResult) {
    const struct {
        Fault fault;
        int sends;
    } cases[] = {{Fault::ServiceRefuses, 1},     {Fault::ServiceError, 1},     {Fault::ServiceBusy, 3},
                 {Fault::ServiceUnreachable, 3}, {Fault::ServiceLostReply, 3}, {Fault::ServiceDown, 0},
                 {Fault::ServiceMaintenance, 0}};
    for (const auto& c : cases) {
        const int before = Sends("sample");
        cabinet::ClearFaults();
        cabinet::SetFault(c.fault, true);
        GetSample().Enqueue();
        const int frames = FramesFor<Sample>();
        EXPECT_TRUE(GetSample().HasFailed());
        EXPECT_EQ(Sends("sample") - before, c.sends) << static_cast<int>(c.fault);
        // A call that is never sent fails after two frames, before the third update in which it
        // would have gone out.
        EXPECT_EQ(frames == 2, c.sends == 0);
    }
}

TEST_F(RequestCore, TheServiceIsUnavailableWhileItsLineIsDownOrInMaintenance) {
    EXPECT_FALSE(network::IsOnlineServiceUnavailable());
    for (const Fault fault : {Fault::ServiceDown, Fault::ServiceMaintenance}) {
        cabinet::SetFault(fault, true);
        EXPECT_TRUE(network::IsOnlineServiceUnavailable()) << static_cast<int>(fault);
        cabinet::ClearFaults();
    }
    cabinet::SetFault(Fault::ServiceError, true);
    EXPECT_FALSE(network::IsOnlineServiceUnavailable()) << "a failed call alone is not the line";
    cabinet::ClearFaults();
}

TEST_F(RequestCore, DropsAQueuedDuplicateOfACallThatFailed) {
    cabinet::SetFault(Fault::ServiceRefuses, true);
    GetSample().Enqueue();
    Frame();
    // After one frame the first call has left the waiting part of the queue, so the same request
    // is accepted again. Once the service refuses the first, the second is dropped without a send
    // of its own.
    EXPECT_TRUE(GetSample().Enqueue());
    for (int frame = 0; frame < 20; ++frame)
        Frame();
    EXPECT_EQ(Sends("sample"), 1);
}

TEST_F(RequestCore, FailsWithoutAClientOrWithABadKey) {
    GetApplicationConfig().SetString("SERVICE_CLIENT_KEY", "not a key");
    EXPECT_FALSE(Succeeds<Sample>(GetSample().Enqueue()));
    GetApplicationConfig().LogAll();
    EXPECT_FALSE(log.Contains("not a key"));
    GetApplicationConfig() = {};

    zel::ClearEnv();
    Restart();
    // Only the database path is put back after the restart, and that alone does not make a client.
    zel::SetEnvString("/env/service/database", rig.GetPath());
    EXPECT_FALSE(Succeeds<Sample>(GetSample().Enqueue()));
}

// The configuration's key is read once a boot: a configuration damaged since is seen by the next.
TEST_F(RequestCore, ReadsTheConfiguredClientKeyOnceABoot) {
    EXPECT_TRUE(Succeeds<Sample>(GetSample().Enqueue()));
    sandbox.Put("/mnt/orb3-config.xml", "<orb3>");
    EXPECT_TRUE(Succeeds<Sample>(GetSample().Enqueue()));
    gamedata::ForgetDataTables();
    EXPECT_FALSE(Succeeds<Sample>(GetSample().Enqueue()));
}

TEST_F(RequestCore, PagesHighScoresAndKeepsItsIntervals) {
    updater.QueueUpdateTasks();
    RunUpdater();
    EXPECT_TRUE(IsEventEnabled(EventSwitchId::SKILL_ANALYZER_ABLE));
    EXPECT_EQ(Sends("hiscore"), 3);

    const struct {
        zel::Duration pause;
        bool forced;
        // Both counts are totals since the start. Pages stay at 3 through the forced update and
        // about 116 s in, and the next three come about 1816 s in.
        int commons, pages;
    } steps[] = {{55s, false, 1, 3}, {0s, true, 2, 3}, {61s, false, 3, 3}, {1700s, false, 4, 6}};
    for (const auto& step : steps) {
        zel::SleepFor(step.pause);
        updater.QueueUpdateTasks(step.forced);
        EXPECT_FALSE(updater.IsUpdateDone());
        RunUpdater();
        EXPECT_EQ(Sends("common"), step.commons);
        EXPECT_EQ(Sends("hiscore"), step.pages);
    }
}

TEST_F(RequestCore, EndsPagingWithABadPageSizeAndNoMusic) {
    sandbox.Put("/data/service/events.xml", "<event><info><event_id>HISCORE_DATA_LIMIT 0</event_id></info></event>");
    updater.QueueUpdateTasks();
    RunUpdater();
    // A limit of 0 is no usable page size, and paging still ends after the usual three requests.
    // Without any music a single one is enough, which makes 4.
    EXPECT_EQ(Sends("hiscore"), 3);
    BootWithMusics("");
    updater.Reset();
    updater.QueueUpdateTasks();
    RunUpdater();
    EXPECT_EQ(Sends("hiscore"), 4);
}

TEST_F(RequestCore, CompletesTheCommonRequestForAResetAndBehindAMusicLoad) {
    auto& common = gamedata::GameData<CCommonGameData>();
    const zel::Duration start = zel::Now();
    OrbinetSetRequestGameMusicDataLoad();
    common.UpdateRequest();
    // The test runs no frame itself: the calls here must bring the common request to its end
    // although a music load was queued ahead of it.
    gamedata::GameData<CMusicRecordGameData>().Reset();
    EXPECT_TRUE(common.HasRequestSucceeded());
    EXPECT_LT(zel::Now() - start, 1s);
}

TEST_F(RequestCore, UploadsLogLinesInPiecesAndInUtf8) {
    network::ServerLogQueue queue;
    // 12000 characters go out as 5120, 5120 and 1760. With the debug line that makes four uploads,
    // for which 40 frames are ample.
    network::PushShutterLog(queue, std::string(12000, 'x'));
    PushServerLogLine(queue, network::ServerLogKind::Debug, "%s", std::string("100%d あ"_sjis).c_str());
    for (int frame = 0; frame < 40; ++frame) {
        network::ForwardServerLogLine(queue);
        Frame();
    }
    EXPECT_EQ(rig.Ask("SELECT group_concat(length(text)) FROM logs WHERE kind = 'shutter_v3'"), "5120,5120,1760");
    EXPECT_EQ(rig.Ask("SELECT text FROM logs WHERE kind = 'debug'"), "100%d あ");
}

}  // namespace
