/*
 * Drives a small tree of scenes through the dispatcher and compares the notes that their callbacks
 * leave. A request made on a sequence takes effect in later frames, so the tests make one, run a
 * few frames and read the events that RunFrames() hands over and clears. Scene 0 is the root
 * caller, 10 to 12 are probes, and 4 is a flow that picks its own successors.
 */
#include "framework/base_flow.h"
#include "tests/source/framework/stage.h"

using test::Id;
using testing::ElementsAre;

namespace {

/// Runs 10, 11, and then one that does not exist.
class ProbeFlow : public CBaseFlow {
    framework::SceneId GetFirstSceneId() override { return Id(10); }
    framework::SceneId GetNextSceneId(framework::SceneId finishedId) override {
        SetNextParam(5);
        return finishedId == Id(10) ? Id(11) : Id(104);
    }
};

class Sequences : public testing::Test, public test::ProcessStage {
protected:
    void SetUp() override {
        Register<test::ProbeSequence>({0, 10, 11, 12});
        Register<ProbeFlow>({4});
        ASSERT_TRUE(Start());
        // Drains what the start noted, so that each test begins with an empty record.
        RunFrames();
    }

    void Call(int caller, int child) {
        ASSERT_TRUE(Sequence(caller).ChangeChild(Id(child)));
        RunFrames(2);
    }
};

}  // namespace

TEST_F(Sequences, ACallerWaitsForTheResultOfItsChildsSuccessor) {
    Sequence(0).ChangeChild(Id(10), 7);
    EXPECT_THAT(RunFrames(2), ElementsAre("0 update", "10 attach 7", "10 update"));
    Sequence(10).GoTo(framework::SceneId::AboveCurrent, 8);
    EXPECT_THAT(RunFrames(2), ElementsAre("10 update", "10 detach", "11 attach 8", "11 update"));
    Sequence(11).GoTo(framework::SceneId::Previous);
    // The events are dropped here; the frames are needed so that 10 is alive again before the next
    // line looks it up.
    RunFrames(2);
    Sequence(10).Return(9);
    EXPECT_THAT(RunFrames(3), ElementsAre("10 update", "10 detach", "0 got 9", "0 update"));
    EXPECT_EQ(m_log.Count("in NAME"), 6);
}

TEST_F(Sequences, ARequestThatCannotBeCarriedOutChangesNothing) {
    EXPECT_FALSE(Sequence(0).GoTo(Id(32)));
    EXPECT_FALSE(Sequence(0).GoTo(Id(0)));
    EXPECT_FALSE(Sequence(0).GoTo(framework::SceneId::Previous));
    EXPECT_FALSE(Sequence(0).ChangeChild(Id(104)));
    for (int i = 0; i < 14; ++i)
        Send(0, ProcessMailKind::DrawOn);
    // Scene 10 is registered and was a valid child elsewhere; the fourteen waiting mails are what
    // makes this request fail.
    EXPECT_FALSE(Sequence(0).ChangeChild(Id(10)));
    EXPECT_THAT(RunFrames(2), ElementsAre("0 update", "0 update"));
}

TEST_F(Sequences, TheFirstRequestOfAFrameStands) {
    Call(0, 10);
    EXPECT_TRUE(Sequence(10).Return(1));
    EXPECT_FALSE(Sequence(10).Return(2));
    EXPECT_FALSE(Sequence(10).GoTo(Id(11)));
    EXPECT_THAT(RunFrames(2), ElementsAre("10 update", "10 detach", "0 got 1"));
}

TEST_F(Sequences, ChildrenAreDestroyedBeforeTheirCallers) {
    Call(0, 10);
    Call(10, 11);
    Call(11, 12);
    m_dispatcher->DestroyAll();
    // Read straight from the record, since RunFrames() would run more frames first.
    EXPECT_THAT(m_events, ElementsAre("12 detach", "11 detach", "10 detach", "0 detach"));
}

TEST_F(Sequences, AFlowFollowsResultsBeforeItsMap) {
    Call(0, 4);
    // The flow needs these frames to attach its own child 10, which Sequence(10) dereferences.
    RunFrames(2);
    Sequence(10).Return();
    EXPECT_THAT(RunFrames(3), ElementsAre("10 update", "10 detach", "11 attach 5", "11 update"));
    // The result names a scene, so 12 follows instead of the map's 104, and it attaches with 0,
    // not with the map's 5.
    Sequence(11).Return(Id(12));
    EXPECT_THAT(RunFrames(3), ElementsAre("11 update", "11 detach", "12 attach 0", "12 update"));
    Sequence(12).Return(framework::SceneId::None);
    EXPECT_THAT(RunFrames(3), ElementsAre("12 update", "12 detach", "0 got 0"));
}

TEST_F(Sequences, AFlowThatIsSentToNoSceneEnds) {
    Call(0, 4);
    RunFrames(2);
    Sequence(10).Return(Id(104));
    EXPECT_THAT(RunFrames(3), ElementsAre("10 update", "10 detach", "0 got 0"));
    EXPECT_TRUE(m_log.Contains("Cannot create process 104"));
}
